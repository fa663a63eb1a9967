// zun_demo OUT.wav: filters a generated stereo test signal through the absorption filter at its
// default settings, writes the result as a 32-bit float WAV file and says what it did.

#include "absorption/EqManager.h"
#include "tools/FloatWavWriter.h"
#include "tools/TestSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// 3 s at 48000 Hz gives 144000 frames per channel. That is 281 full blocks of 512 and a last block
// of 128.
constexpr int sampleRate = 48000;
constexpr int blockSize = 512;
constexpr double seconds = 3.0;

// Takes the largest absolute sample over all channels. An empty signal gives 0.
double peakOf(const std::vector<std::vector<double>>& channels)
{
    double peak = 0.0;
    for (const auto& channel : channels)
        for (double sample : channel)
            peak = std::max(peak, std::abs(sample));
    return peak;
}

// A factor of 0 gives negative infinity, which printf shows as -inf.
double decibels(double factor)
{
    return 20.0 * std::log10(factor);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUT.wav\n", argc > 0 ? argv[0] : "zun_demo");
        // Exit code 2 means wrong usage. Exit code 1 means the file could not be written.
        return 2;
    }
    const std::string outPath = argv[1];

    std::vector<std::vector<double>> signal = TestSignal::make(sampleRate, seconds);
    const auto numChannels = static_cast<int>(signal.size());
    const double peakIn = peakOf(signal);

    EqManager eq(nullptr);
    eq.prepare(sampleRate, blockSize, numChannels);
    // These values are read right after prepare, before any block is processed, so they are the
    // starting settings that the report prints.
    const double distance = eq.distanceRamp.current;
    const double distanceAtt = eq.distanceAttRamp.current;
    const double gain = eq.gainRamp.current;

    // Nothing moves at the default settings, so the blocks need no new targets, only the advance.
    std::vector<double> block;
    block.reserve(blockSize);
    // The frame count comes from the first channel. TestSignal::make gives every channel the same
    // length.
    const std::size_t frames = signal.front().size();
    for (std::size_t start = 0; start < frames; start += blockSize)
    {
        // Only the last block can be shorter than blockSize: 144000 - 143872 = 128 frames.
        const std::size_t n = std::min<std::size_t>(blockSize, frames - start);
        for (int c = 0; c < numChannels; ++c)
        {
            auto& channel = signal[static_cast<std::size_t>(c)];
            const auto from = channel.begin() + static_cast<std::ptrdiff_t>(start);
            // Each channel's slice is copied out, filtered in place with its channel index, then
            // copied back, so the signal ends up fully filtered.
            block.assign(from, from + static_cast<std::ptrdiff_t>(n));
            eq.applyFir(block, c);
            std::copy(block.begin(), block.end(), from);
        }
        // The ramps move once per block, after every channel has been filtered, so all channels of
        // a block see the same ramp values.
        for (RampedValue* ramp : { &eq.distanceRamp, &eq.distanceAttRamp, &eq.wetRamp, &eq.temperatureRamp,
                                   &eq.humidityRamp, &eq.gainRamp })
            ramp->advance(static_cast<int>(n));
    }

    std::string error;
    if (! FloatWavWriter::write(outPath, signal, sampleRate, error))
    {
        std::fprintf(stderr, "zun_demo: cannot write %s: %s\n", outPath.c_str(), error.c_str());
        return 1;
    }

    // The level the filter applies beyond 1 m: distanceAtt dB per doubling of distance, times the gain.
    const double levelFactor = gain * (distance > 1.0 ? std::pow(distance, distanceAtt / -6.0206) : 1.0);
    // The peak is measured after filtering: signal now holds the filtered samples.
    const double peakOut = peakOf(signal);

    std::printf("Filtered a test signal (clicks and noise bursts) as heard across the air:\n");
    std::printf("  distance              %.3f m\n", distance);
    std::printf("  air                   %.0f C, %.0f %% relative humidity\n", eq.temperatureRamp.current,
                eq.humidityRamp.current);
    std::printf("  distance attenuation  %.1f dB per doubling of distance\n", distanceAtt);
    std::printf("  gain                  %.3f (%.2f dB)\n", gain, decibels(gain));
    // 6.0206 dB is one doubling in amplitude. For example, a distance of 4 m with 6.0206 dB per
    // doubling gives 4^-1 = 0.25, or -12.04 dB, before the gain is applied.
    std::printf("  level factor          %.6f (%.2f dB)\n", levelFactor, decibels(levelFactor));
    // The centre tap is reported as the filter's delay in samples.
    std::printf("  filter                %d taps at %d Hz, delay %d samples\n", EqManager::numTaps, sampleRate,
                EqManager::centreTap);
    // For example, 144000 frames / 48000 Hz prints as 3.00 s.
    std::printf("  samples               %zu per channel, %d channels, %.2f s\n", frames, numChannels,
                static_cast<double>(frames) / sampleRate);
    std::printf("  peak in               %.6f (%.2f dBFS)\n", peakIn, decibels(peakIn));
    std::printf("  peak out              %.6f (%.2f dBFS)\n", peakOut, decibels(peakOut));
    std::printf("  wrote                 %s (32-bit float WAV)\n", outPath.c_str());
    return 0;
}
