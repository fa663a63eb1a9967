#include "AudioFileReader.h"

#include "DeclaredLength.h"
#include "HostError.h"
#include "SoundFileReason.h"
#include "StandardStream.h"
#include "TextList.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct PipeFormat
{
    int major;
    const char* name;
};

// What libsndfile reads whole from a pipe, length and all. It loses the last sample of RF64,
// reads nothing of CAF, cannot open FLAC, and finds no length in Ogg or Wave64 there.
constexpr std::array<PipeFormat, 4> pipeFormats { {
    { SF_FORMAT_WAV, "WAV" },
    { SF_FORMAT_WAVEX, "WAV" },
    { SF_FORMAT_AIFF, "AIFF" },
    { SF_FORMAT_AU, "AU" },
} };

// libsndfile's short name of a container: "CAF", "RF64", ...
std::string containerName(int format)
{
    SF_FORMAT_INFO info {};
    info.format = format & SF_FORMAT_TYPEMASK;

    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof(info)) != 0 || info.name == nullptr)
        return "its format";

    const std::string name = info.name;
    return name.substr(0, name.find(" ("));
}

// Bytes of one sample as a header sizes the data; compressed samples take less than one.
std::uint64_t sampleBytes(int format)
{
    switch (format & SF_FORMAT_SUBMASK)
    {
        case SF_FORMAT_PCM_16: return 2;
        case SF_FORMAT_PCM_24: return 3;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT: return 4;
        case SF_FORMAT_DOUBLE: return 8;
        default: return 1;
    }
}

// A writer that cannot seek back to its header leaves the data's 32-bit size at all ones, meaning
// "until the end". Through a pipe libsndfile turns that into a length at or past what the field's
// top holds (less the 8 bytes of offset and block size before AIFF's samples): no length at all.
bool sizeLeftOpen(sf_count_t frames, int channels, int format)
{
    constexpr std::uint64_t largestSize = 0xFFFFFFFF - 8;
    return static_cast<std::uint64_t>(frames)
        >= largestSize / (static_cast<std::uint64_t>(channels) * sampleBytes(format));
}
} // namespace

std::string AudioFileReader::streamingFormats()
{
    std::vector<std::string> names;

    for (const auto& format : pipeFormats)
        if (std::find(names.begin(), names.end(), format.name) == names.end())
            names.emplace_back(format.name);

    return TextList::either(names);
}

AudioFileReader::AudioFileReader(const std::string& path) : shownName(StandardStream::inputName(path))
{
    const bool standardInput = StandardStream::isNamedBy(path);
    const int fd =
        standardInput ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0) : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);

    if (fd < 0)
        throw HostError((standardInput ? "cannot read " : "cannot open ") + shownName + ": " + std::strerror(errno));

    struct stat status
    {};
    const char* refusal = nullptr;

    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode))
        refusal = "not a regular file";
    else if (::isatty(fd))
        refusal = "a terminal; send the audio through a pipe or name a file";

    if (refusal != nullptr)
    {
        ::close(fd);
        throw HostError("cannot read " + shownName + ": " + refusal);
    }

    // A pipe is read as it comes: libsndfile goes only forward through it.
    const bool stream = ::lseek(fd, 0, SEEK_CUR) < 0;
    const auto declared = stream ? std::nullopt : DeclaredLength::framesOf(fd);

    SF_INFO info {};
    file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);

    if (file == nullptr)
        throw HostError(stream
                            ? "cannot read " + shownName
                                  + ": not audio that zunhost reads from a pipe, which takes only " + streamingFormats()
                            : shownName + ": not an audio file this host reads (" + soundFileReason(nullptr) + ")");

    const auto major = info.format & SF_FORMAT_TYPEMASK;

    if (stream && std::none_of(pipeFormats.begin(), pipeFormats.end(), [&](auto each) { return each.major == major; }))
    {
        sf_close(file);
        throw HostError("cannot read " + shownName + ": " + containerName(major)
                        + " cannot be read from a pipe, which takes only " + streamingFormats()
                        + " (give its file's name instead)");
    }

    // The length decides where scheduled values may go and when the render is complete; libsndfile
    // gives none for a stream it cannot find the end of, such as a cut Ogg file.
    if (info.frames < 0 || info.frames == SF_COUNT_MAX)
    {
        sf_close(file);
        throw HostError(shownName + ": the file does not say how long its audio is");
    }

    rate = info.samplerate;
    channels = info.channels;
    frames = static_cast<std::uint64_t>(info.frames);
    promised = std::max(frames, declared.value_or(0));

    if (stream && sizeLeftOpen(info.frames, channels, info.format))
        promised.reset();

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
    const auto got = static_cast<std::size_t>(
        std::max<sf_count_t>(sf_readf_float(file, interleaved.data(), static_cast<sf_count_t>(wanted)), 0));

    if (got != wanted && sf_error(file) != SF_ERR_NO_ERROR)
        throw HostError("cannot read " + shownName + ": " + soundFileReason(file) + " (after "
                        + std::to_string(position + got)
                        + (promised ? " of " + std::to_string(*promised) : std::string()) + " samples)");

    // Fewer without an error: the input ends here, before its length.
    if (got != wanted)
        frames = position + got;

    const auto* in = interleaved.data();

    for (std::size_t frame = 0; frame < got; ++frame)
        for (int c = 0; c < channels; ++c)
            channelData[c][frame] = *in++;

    position += got;
    return got;
}
