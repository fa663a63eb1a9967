#pragma once

#include "AudioMetadata.h"
#include "AudioSink.h"
#include "IntegerSamples.h"
#include "OutputFile.h"
#include "OutputFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sf_private_tag;

// Writes an audio file block by block with libsndfile, by default 32-bit float WAV so that rendered
// audio loses nothing to quantisation. Past the 4 GiB a WAV file can describe it becomes an RF64
// file (the WAV format with 64-bit sizes), which readers of long recordings take. Integer samples
// are rounded to the nearest step and clipped at full scale rather than wrapped; the clipped ones
// are counted. The file is staged beside its place (see OutputFile): nothing is there until
// commit(). libsndfile does its reading and writing through the OutputFile, so a failure is told
// with the system's reason and the output's name.
class AudioFileWriter : public AudioSink
{
public:
    // Throws HostError when the file cannot be created or the format cannot hold the audio. The
    // channel layout and texts go into the file where its format holds them.
    AudioFileWriter(const std::string& path, double sampleRate, int numChannels);
    AudioFileWriter(const std::string& path, double sampleRate, int numChannels, const OutputFormat& format,
                    const AudioMetadata& metadata = {});
    ~AudioFileWriter() override;

    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // Refuses before any work what the constructor would refuse for the path alone: an output
    // that cannot be written (see OutputFile::check), or a stream (see OutputFile::streamKind)
    // for a format that cannot be written in order. Throws HostError.
    static void check(const std::string& path, const OutputFormat& format);

    void write(const float* const* channels, std::size_t frames) override;

    // Completes the header and flushes the file to disk; throws HostError when that fails.
    void finish();

    // Finishes (if not yet done) and puts the file in place.
    void commit();

    // Samples that lay beyond an integer format's full scale and were clipped to it; the largest
    // magnitude of any sample written (1 is full scale; only kept for integer formats).
    std::uint64_t clippedSamples() const noexcept { return toIntegers ? toIntegers->clipped() : 0; }
    float peak() const noexcept { return toIntegers ? toIntegers->peak() : 0.0f; }

private:
    [[noreturn]] void fail(const std::string& libraryReason);
    void close();

    OutputFile output;
    sf_private_tag* file = nullptr;
    int channels = 0;
    std::optional<IntegerSamples> toIntegers; // none for float and codec formats
    std::vector<float> interleaved;
    std::vector<std::int16_t> shorts;
    std::vector<std::int32_t> integers;
};
