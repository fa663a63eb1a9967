#pragma once

// The absorption filter written out plainly, step after step, on the reference convolution: the
// yardstick the real EqManager's output is compared with, sample by sample. Slow and allocating.

#include "absorption/RampedValue.h"
#include "tests/dsp/ReferenceConvolution.h"

#include <array>
#include <vector>

namespace reference
{
// The 512 taps for distance d, temperature t, humidity h and wet ratio w at the whole-number rate,
// each step a pass of its own over plain arrays: the magnitudes by std::pow, the complex inverse
// transform, the sum in index order.
std::vector<double> design(int rate, double d, double t, double h, double w);

// The same taps as the real filter designs them (its exponential and real inverse round the last
// bits apart from the plain steps): to check everything after the design bit for bit.
std::vector<double> filtersOwnDesign(int rate, double d, double t, double h, double w);

using Designer = std::vector<double> (*)(int rate, double d, double t, double h, double w);

class ReferenceFilter
{
public:
    ReferenceFilter(double sampleRate, int maxBlock, int numChannels, Designer designer = design);

    RampedValue distance { 27.4320000001 };
    RampedValue distanceAtt { 1.5 };
    RampedValue wet { 1.0 };
    RampedValue temperature { 14.0 };
    RampedValue humidity { 74.0 };
    RampedValue gain { 1.0 };

    // The block filtered with the ramp state as it stands (no advance).
    std::vector<double> apply(const std::vector<double>& block, int channel);

    // All six ramps, in the filter's field order.
    void advance(int n);

private:
    const std::vector<double>& tapsAfter(int offset);
    bool settled() const;

    int rate;
    Designer designer;
    ReferenceConvolution convolution;

    struct Design
    {
        std::array<double, 4> keys;
        std::vector<double> taps;
    };
    std::vector<Design> designs; // the last few, so a stream does not design every filter again
};
} // namespace reference
