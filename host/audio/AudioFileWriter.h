#pragma once

#include "AudioMetadata.h"
#include "AudioSink.h"
#include "OutputFile.h"
#include "OutputFormat.h"

#include <string>
#include <vector>

struct sf_private_tag;

// Writes an audio file block by block with libsndfile, by default 32-bit float WAV so that rendered
// audio loses nothing to quantisation. Past the 4 GiB a WAV file can describe it becomes an RF64
// file (the WAV format with 64-bit sizes), which readers of long recordings take. Integer samples
// are clipped at full scale rather than wrapped. The file is staged beside its place (see
// OutputFile): nothing is there until commit().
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

    void write(const float* const* channels, std::size_t frames) override;

    // Completes the header and flushes the file to disk; throws HostError when that fails.
    void finish();

    // Finishes (if not yet done) and puts the file in place.
    void commit();

private:
    void close();

    OutputFile output;
    sf_private_tag* file = nullptr;
    int channels = 0;
    std::vector<float> interleaved;
};
