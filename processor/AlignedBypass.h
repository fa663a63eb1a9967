#pragma once

#include "absorption/RampedValue.h"

#include <vector>

// The host's bypass kept in time with the filter. The bypassed sound is the input delayed by the
// filter's latency, so bypass neither runs ahead of the processed sound nor shifts the track against
// the others; switching moves between the two along one 100 ms ramp, so it never steps. The delay
// line takes every block, bypassed or not, so the dry sound is ready whenever bypass comes on.
//
// Per block the owner sets the target, calls process for every channel with the same block length,
// then advances. Nothing here locks or allocates once prepared.
class AlignedBypass
{
public:
    // Ready for numChannels channels delayed by latency samples at sampleRate, not bypassed, with
    // silence in the delay lines.
    void prepare(double sampleRate, int numChannels, int latency);

    // Bypassed or not from the end of this block on, as the filter takes a new value.
    void setBypassed(bool bypassed) noexcept;

    // Takes channel's n input samples into its delay line and turns the n processed samples into
    // what is heard: unchanged while not bypassed, the delayed input while bypassed, a mix of the two
    // while the ramp moves. A channel outside the prepared count passes its processed samples.
    void process(int channel, const float* input, double* processed, int n) noexcept;

    // Moves the ramp on by n samples and takes a target set during the block.
    void advance(int n) noexcept;

private:
    RampedValue bypassRamp { 0.0 }; // 0: the processed sound, 1: the delayed input
    // Per channel the last `latency` input samples, oldest first: the delayed input of a block's first
    // samples; the rest of it comes from the block itself.
    std::vector<std::vector<float>> histories;
};
