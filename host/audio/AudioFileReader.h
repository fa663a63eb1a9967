#pragma once

#include "AudioSource.h"

#include <optional>
#include <string>
#include <vector>

struct sf_private_tag;

// An audio file read block by block with libsndfile: every container and sample format it reads
// (WAV and its 64-bit kin, AIFF, FLAC, Ogg and more; integer samples of any width, float or
// double), delivered as single precision with integers scaled to -1..1. Standard input ("-") and
// other pipes are read as they stream, in the formats libsndfile reads whole from a pipe (WAV,
// AIFF, AU); the rest need a file. A file that ends before its header says ends there: its
// samples are read, and framesPromised() tells what the header gave.
class AudioFileReader : public AudioSource
{
public:
    // Throws HostError with a one-line reason when the file is missing, a folder or not audio that
    // libsndfile reads (from a pipe: in a format it reads from one).
    explicit AudioFileReader(const std::string& path);
    ~AudioFileReader() override;

    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    double sampleRate() const noexcept override { return rate; }
    int numChannels() const noexcept override { return channels; }
    std::uint64_t numFrames() const noexcept override { return frames; }
    AudioMetadata metadata() const override { return tags; }

    // Fewer frames than asked where the input ends before its length; throws HostError when the
    // audio in it cannot be decoded.
    std::size_t read(float* const* channelData, std::size_t count) override;

    // The input as messages name it ("standard input" for "-").
    const std::string& name() const noexcept { return shownName; }

    // How many frames the header said the input holds (none when a stream's header leaves its size
    // open), and how many have been read: fewer once the reading ends, when the input ended early.
    std::optional<std::uint64_t> framesPromised() const noexcept { return promised; }
    std::uint64_t framesRead() const noexcept { return position; }

    // The formats read from a pipe: "WAV, AIFF or AU".
    static std::string streamingFormats();

private:
    std::string shownName;
    sf_private_tag* file = nullptr;
    double rate = 0.0;
    int channels = 0;
    std::uint64_t frames = 0, position = 0;
    std::optional<std::uint64_t> promised;
    AudioMetadata tags;
    std::vector<float> interleaved;
};
