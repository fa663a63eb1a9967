/*
 * Builds test audio, writes it with libsndfile, compares two renders and runs an effect instance
 * in process. renderInProcess streams the input from memory through Renderer::render and gathers
 * every block the sink receives into an output with the input's rate and channel count.
 */
#include "ModuleTest.h"

#include "audio/MemoryAudioSource.h"
#include "tests/support/Noise.h"

#include <algorithm>
#include <cmath>
#include <sndfile.h>

namespace Signals
{
AudioData constant(int numChannels, double sampleRate, std::size_t frames, float level)
{
    AudioData audio;
    audio.sampleRate = sampleRate;
    // Each channel gets `frames` copies of `level`: 2 channels, 3 frames and 0.5 give two vectors
    // of {0.5, 0.5, 0.5}.
    audio.channels.assign(static_cast<std::size_t>(numChannels), std::vector<float>(frames, level));
    return audio;
}

AudioData noise(int numChannels, double sampleRate, std::size_t frames, unsigned seed)
{
    AudioData audio;
    audio.sampleRate = sampleRate;
    audio.channels = Noise::channels(numChannels, frames, seed);
    return audio;
}
} // namespace Signals

void writeWithLibsndfile(const std::string& path, int format, const AudioData& audio)
{
    SF_INFO info {};
    info.samplerate = static_cast<int>(audio.sampleRate);
    info.channels = audio.numChannels();
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // ASSERT_NE returns from this function on failure, so nothing is written through a null
    // handle.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);

    std::vector<float> interleaved;

    // libsndfile takes frames interleaved: for stereo, left 0, right 0, left 1, right 1 and so on.
    for (std::size_t frame = 0; frame < audio.numFrames(); ++frame)
        for (const auto& channel : audio.channels)
            interleaved.push_back(channel[frame]);

    EXPECT_EQ(sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(audio.numFrames())),
              static_cast<sf_count_t>(audio.numFrames()));
    sf_close(file);
}

// Walks a's channels and lengths, so b needs at least as many of each.
float largestDifference(const AudioData& a, const AudioData& b)
{
    float largest = 0.0f;

    for (std::size_t c = 0; c < a.channels.size(); ++c)
        for (std::size_t i = 0; i < a.channels[c].size(); ++i)
            largest = std::max(largest, std::abs(a.channels[c][i] - b.channels[c][i]));

    return largest;
}

AudioData renderInProcess(PluginInstance& instance, const AudioData& input, const Renderer::Options& options)
{
    // Keeps every channel of what the render gives.
    class Collect : public AudioSink
    {
    public:
        explicit Collect(AudioData& audioIn) : audio(audioIn) {}

        // Appends the block to the matching channel, copying only as many channels as the output
        // was sized for.
        void write(const float* const* channels, std::size_t frames) override
        {
            for (std::size_t c = 0; c < audio.channels.size(); ++c)
                audio.channels[c].insert(audio.channels[c].end(), channels[c], channels[c] + frames);
        }

    private:
        AudioData& audio;
    };

    AudioData output;
    output.sampleRate = input.sampleRate;
    // Sizing the output before the render sets how many channels Collect copies from each block.
    output.channels.resize(input.channels.size());
    MemoryAudioSource source(input);
    Collect sink(output);
    Renderer::render(instance, source, sink, options);
    return output;
}
