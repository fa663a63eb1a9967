#include "AudioFileReader.h"

#include "HostError.h"
#include "SoundFileReason.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

AudioFileReader::AudioFileReader(const std::string& pathIn) : path(pathIn)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);

    if (fd < 0)
        throw HostError("cannot open " + path + ": " + std::strerror(errno));

    struct stat status
    {};

    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(fd);
        throw HostError("cannot read " + path + ": not a regular file");
    }

    SF_INFO info {};
    file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);

    if (file == nullptr)
        throw HostError(path + ": not an audio file this host reads (" + soundFileReason(nullptr) + ")");

    // The length decides where scheduled values may go and when the render is complete; libsndfile
    // gives none for a stream it cannot find the end of, such as a cut Ogg file.
    if (info.frames < 0 || info.frames == SF_COUNT_MAX)
    {
        sf_close(file);
        throw HostError(path + ": the file does not say how long its audio is");
    }

    rate = info.samplerate;
    channels = info.channels;
    frames = static_cast<std::uint64_t>(info.frames);

    std::vector<int> map(static_cast<std::size_t>(channels));
    if (sf_command(file, SFC_GET_CHANNEL_MAP_INFO, map.data(), static_cast<int>(map.size() * sizeof(int))) == SF_TRUE)
        tags.channelMap = std::move(map);

    for (int kind = SF_STR_FIRST; kind <= SF_STR_LAST; ++kind)
        if (const char* text = sf_get_string(file, kind); text != nullptr && *text != 0)
            tags.texts.emplace_back(kind, text);
}

AudioFileReader::~AudioFileReader()
{
    sf_close(file);
}

std::size_t AudioFileReader::read(float* const* channelData, std::size_t count)
{
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, frames - position));

    if (wanted == 0)
        return 0;

    interleaved.resize(std::max(interleaved.size(), wanted * static_cast<std::size_t>(channels)));
    const auto got = sf_readf_float(file, interleaved.data(), static_cast<sf_count_t>(wanted));

    if (got != static_cast<sf_count_t>(wanted))
    {
        const auto reason = sf_error(file) != SF_ERR_NO_ERROR ? soundFileReason(file) : "it ends early";
        throw HostError("cannot read " + path + ": " + reason + " (after "
                        + std::to_string(position + static_cast<std::uint64_t>(std::max<sf_count_t>(got, 0))) + " of "
                        + std::to_string(frames) + " samples)");
    }

    const auto* in = interleaved.data();

    for (std::size_t frame = 0; frame < wanted; ++frame)
        for (int c = 0; c < channels; ++c)
            channelData[c][frame] = *in++;

    position += wanted;
    return wanted;
}
