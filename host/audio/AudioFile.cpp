/*
 * Reads or writes a whole file in one call through the block reader and writer, passing a pointer
 * to each channel's buffer; a write commits only after every frame has been written.
 */
#include "AudioFile.h"

#include "AudioFileReader.h"
#include "AudioFileWriter.h"

AudioData AudioFile::read(const std::string& path)
{
    AudioFileReader reader(path);
    AudioData audio;
    audio.sampleRate = reader.sampleRate();
    audio.channels.assign(static_cast<std::size_t>(reader.numChannels()), std::vector<float>(reader.numFrames()));

    // Pointers into the vectors sized above; they stay valid because nothing resizes those vectors
    // afterwards.
    std::vector<float*> channels;

    for (auto& channel : audio.channels)
        channels.push_back(channel.data());

    reader.read(channels.data(), reader.numFrames());
    return audio;
}

void AudioFile::write(const std::string& path, const AudioData& audio)
{
    AudioFileWriter writer(path, audio.sampleRate, audio.numChannels());
    std::vector<const float*> channels;

    for (const auto& channel : audio.channels)
        channels.push_back(channel.data());

    writer.write(channels.data(), audio.numFrames());
    writer.commit();
}
