#include "AudioFileWriter.h"

#include "HostError.h"
#include "SoundFileReason.h"

#include <algorithm>
#include <utility>

AudioFileWriter::AudioFileWriter(const std::string& path, double sampleRate, int numChannels)
    : AudioFileWriter(path, sampleRate, numChannels, OutputFormat::floatWav(path))
{
}

AudioFileWriter::AudioFileWriter(const std::string& path, double sampleRate, int numChannels,
                                 const OutputFormat& format, const AudioMetadata& metadata)
    : output(path),
      channels(numChannels)
{
    format.checkHolds(numChannels, sampleRate);

    SF_INFO info {};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = numChannels;
    info.format = format.sndfileFormat();

    file = sf_open_fd(output.descriptor(), SFM_WRITE, &info, SF_FALSE);

    if (file == nullptr)
        throw HostError("cannot write " + path + ": " + soundFileReason(nullptr));

    if (format.isWav())
    {
        // A plain WAV file while the audio fits one, as most readers expect; no peak chunk, which
        // would cost a pass over the samples.
        sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
        sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    }

    if (format.isInteger())
        sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);

    // Where the format has no room for them, libsndfile refuses them; the audio is what matters.
    if (static_cast<int>(metadata.channelMap.size()) == numChannels)
        sf_command(file, SFC_SET_CHANNEL_MAP_INFO, const_cast<int*>(metadata.channelMap.data()),
                   static_cast<int>(metadata.channelMap.size() * sizeof(int)));

    for (const auto& [kind, text] : metadata.texts)
        sf_set_string(file, kind, text.c_str());
}

AudioFileWriter::~AudioFileWriter()
{
    close();
}

void AudioFileWriter::close()
{
    if (file != nullptr)
        sf_close(std::exchange(file, nullptr));
}

void AudioFileWriter::write(const float* const* channelData, std::size_t frames)
{
    if (file == nullptr)
        throw HostError("cannot write " + output.path() + ": the file is already finished");

    interleaved.resize(std::max(interleaved.size(), frames * static_cast<std::size_t>(channels)));
    auto* out = interleaved.data();

    for (std::size_t frame = 0; frame < frames; ++frame)
        for (int c = 0; c < channels; ++c)
            *out++ = channelData[c][frame];

    if (sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames)) != static_cast<sf_count_t>(frames))
        throw HostError("cannot write " + output.path() + ": " + soundFileReason(file));
}

void AudioFileWriter::finish()
{
    if (file != nullptr)
        if (const int result = sf_close(std::exchange(file, nullptr)); result != SF_ERR_NO_ERROR)
            throw HostError("cannot write " + output.path() + ": " + sf_error_number(result));

    output.finish();
}

void AudioFileWriter::commit()
{
    finish();
    output.commit();
}
