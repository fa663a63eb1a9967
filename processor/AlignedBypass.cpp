/*
 * Delays each channel's input by the filter's latency through a per-channel history and blends it
 * into the processed block by the bypass ramp's value, then refreshes that history from the block.
 */
#include "processor/AlignedBypass.h"

#include <algorithm>

void AlignedBypass::prepare(double sampleRate, int numChannels, int latency)
{
    bypassRamp.sampleRate = sampleRate;
    // Negative counts clamp to zero; a latency of 0 leaves empty histories, so the delayed input
    // is the block itself.
    histories.assign(static_cast<std::size_t>(std::max(numChannels, 0)),
                     std::vector<float>(static_cast<std::size_t>(std::max(latency, 0)), 0.0f));
}

void AlignedBypass::setBypassed(bool bypassed) noexcept
{
    bypassRamp.setTargetIfNew(bypassed ? 1.0 : 0.0);
}

void AlignedBypass::process(int channel, const float* input, double* processed, int n) noexcept
{
    if (channel < 0 || static_cast<std::size_t>(channel) >= histories.size() || n <= 0)
        return;

    auto& history = histories[static_cast<std::size_t>(channel)];
    const auto latency = static_cast<int>(history.size());
    // With latency 3, samples 0 to 2 come from the history and sample 5 is input[2].
    const auto delayed = [&](int i) { return i < latency ? history[static_cast<std::size_t>(i)] : input[i - latency]; };

    // The two ends are exact: the processed sound untouched, the delayed input bit for bit.
    if (bypassRamp.step == 0.0 && bypassRamp.current == 1.0)
    {
        for (int i = 0; i < n; ++i)
            processed[i] = delayed(i);
    }
    else if (bypassRamp.step != 0.0 || bypassRamp.current != 0.0)
    {
        for (int i = 0; i < n; ++i)
        {
            const double mix = bypassRamp.valueAfter(i);
            processed[i] = processed[i] * (1.0 - mix) + static_cast<double>(delayed(i)) * mix;
        }
    }

    // Keep the newest `latency` samples of what has been heard.
    if (n >= latency)
    {
        std::copy(input + (n - latency), input + n, history.begin());
    }
    else
    {
        // A block shorter than the latency shifts the history left by n; with latency 4 and n 1,
        // the three newest old samples are kept and the new sample is appended.
        std::copy(history.begin() + n, history.end(), history.begin());
        std::copy(input, input + n, history.end() - n);
    }
}

void AlignedBypass::advance(int n) noexcept
{
    bypassRamp.advance(n);
}
