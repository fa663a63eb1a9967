#pragma once

#include "AudioSource.h"

#include <string>
#include <vector>

struct sf_private_tag;

// An audio file read block by block with libsndfile: every container and sample format it reads
// (WAV and its 64-bit kin, AIFF, FLAC, Ogg and more; integer samples of any width, float or
// double), delivered as single precision with integers scaled to -1..1.
class AudioFileReader : public AudioSource
{
public:
    // Throws HostError with a one-line reason when the file is missing, not a regular file or not
    // audio that libsndfile reads.
    explicit AudioFileReader(const std::string& path);
    ~AudioFileReader() override;

    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    double sampleRate() const noexcept override { return rate; }
    int numChannels() const noexcept override { return channels; }
    std::uint64_t numFrames() const noexcept override { return frames; }
    AudioMetadata metadata() const override { return tags; }

    // Throws HostError when the file fails or ends before the length its header gives.
    std::size_t read(float* const* channelData, std::size_t count) override;

private:
    std::string path;
    sf_private_tag* file = nullptr;
    double rate = 0.0;
    int channels = 0;
    std::uint64_t frames = 0, position = 0;
    AudioMetadata tags;
    std::vector<float> interleaved;
};
