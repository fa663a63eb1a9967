#include "processor/AlignedBypass.h"

void AlignedBypass::prepare(double sampleRate, int numChannels, int latency)
{
    bypassRamp.sampleRate = sampleRate;
    const auto length = static_cast<std::size_t>(latency > 0 ? latency : 0);
    delayLines.assign(static_cast<std::size_t>(numChannels > 0 ? numChannels : 0), std::vector<float>(length, 0.0f));
    readPositions.assign(delayLines.size(), 0);
}

void AlignedBypass::setBypassed(bool bypassed) noexcept
{
    const double value = bypassed ? 1.0 : 0.0;
    // Posting the unchanged value would restart the ramp from where it stands (see RampedValue).
    if (value != (bypassRamp.pending ? bypassRamp.pendingValue : bypassRamp.target))
        bypassRamp.setTarget(value);
}

void AlignedBypass::process(int channel, const float* input, double* processed, int n) noexcept
{
    if (channel < 0 || static_cast<std::size_t>(channel) >= delayLines.size())
        return;

    auto& line = delayLines[static_cast<std::size_t>(channel)];
    auto& position = readPositions[static_cast<std::size_t>(channel)];
    const bool still = bypassRamp.step == 0.0;
    const bool processedOnly = still && bypassRamp.current == 0.0;
    const bool dryOnly = still && bypassRamp.current == 1.0;

    for (int i = 0; i < n; ++i)
    {
        double dry = input[i];
        if (!line.empty())
        {
            dry = line[position];
            line[position] = input[i];
            if (++position == line.size())
                position = 0;
        }

        // The two ends are exact: the processed sound untouched, the delayed input bit for bit.
        if (processedOnly)
            continue;
        if (dryOnly)
        {
            processed[i] = dry;
            continue;
        }
        const double mix = bypassRamp.valueAfter(i);
        processed[i] = processed[i] * (1.0 - mix) + dry * mix;
    }
}

void AlignedBypass::advance(int n) noexcept
{
    bypassRamp.advance(n);
}
