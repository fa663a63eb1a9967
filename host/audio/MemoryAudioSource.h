#pragma once

#include "AudioData.h"
#include "AudioSource.h"

// Audio held in memory, handed out block by block. The audio must outlive the source.
class MemoryAudioSource : public AudioSource
{
public:
    explicit MemoryAudioSource(const AudioData& audioIn) : audio(audioIn) {}

    double sampleRate() const noexcept override { return audio.sampleRate; }
    int numChannels() const noexcept override { return audio.numChannels(); }
    std::uint64_t numFrames() const noexcept override { return audio.numFrames(); }

    std::size_t read(float* const* channels, std::size_t frames) override;

private:
    const AudioData& audio;
    std::size_t position = 0;
};
