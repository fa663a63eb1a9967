/*
 * Builds the reference absorption filter in plain steps. design turns the absorption at the 257
 * bin frequencies into 512 windowed, normalised taps mixed with a dry impulse, and
 * filtersOwnDesign takes the taps from EqManager instead. ReferenceFilter keeps six ramps. apply
 * designs or reuses the taps for the ramp values at the block start and end, convolves the block
 * with both and crossfades the two outputs under a gain that also falls with distance. advance
 * then moves every ramp by the block length.
 */
#include "tests/absorption/ReferenceFilter.h"

#include "absorption/EqManager.h"
#include "absorption/FilterWindow.h"

#include <cmath>
#include <complex>

namespace reference
{
namespace
{
// The gain factor is 1 for distances up to 1. Beyond that it is d to the power w·a / -6.0206, so
// for d = 2, a = 1 and w = 1 it is about 0.891.
double distanceLaw(double d, double a, double w)
{
    return d > 1.0 ? std::pow(d, (w * a) / (-6.0206)) : 1.0;
}

// The rate is truncated to a whole number, so 44100.7 gives 44100. Rates below 1, or too large for
// an int, give 0, which makes every ramp jump at once.
int wholeRate(double sampleRate)
{
    return sampleRate >= 1.0 && sampleRate < 2147483647.0 ? static_cast<int>(sampleRate) : 0;
}
} // namespace

std::vector<double> design(int rate, double d, double t, double h, double w)
{
    std::vector<double> taps(512);
    for (int j = 0; j <= 256; ++j)
    {
        // Bin j lies at j/512 of the rate, so j = 256 falls at half the rate.
        const double f = (j * 0.001953125) * static_cast<double>(rate);
        // The absorption for distance d is converted from decibels to a linear amplitude.
        taps[static_cast<std::size_t>(j)] = std::pow(10.0, (d * EqManager::freqToAbsor(t, h, f)) / (-20.0));
    }
    // Bins 257 to 511 mirror bins 255 to 1, which makes the spectrum real and even so that its
    // inverse is real.
    for (std::size_t j = 1; j <= 255; ++j)
        taps[512 - j] = taps[j];

    std::vector<std::complex<double>> in(512);
    for (std::size_t i = 0; i < 512; ++i)
        in[i] = { taps[i], 0.0 };
    const std::vector<std::complex<double>> out = splitInverse(in);

    std::vector<double> real(512);
    for (std::size_t i = 0; i < 512; ++i)
        real[i] = out[i].real();
    // Rotating by 256 moves the response, centred on sample 0, to the middle of the 512 taps.
    for (std::size_t i = 0; i < 512; ++i)
        taps[i] = real[(i + 256) % 512];

    std::vector<double> window(512);
    FilterWindow::fill(window);
    for (std::size_t i = 0; i < 512; ++i)
        taps[i] = window[i] * taps[i];

    double sum = 0.0;
    for (double tap : taps)
        sum += tap;
    // Dividing by the sum gives the taps a sum of 1. A zero sum is left as it is, to avoid
    // dividing by zero.
    if (sum != 0.0)
    {
        const double reciprocal = 1 / sum;
        for (double& tap : taps)
            tap = tap * reciprocal;
    }

    for (double& tap : taps)
        tap = w * tap;
    // The wet part scales the filter. The dry part (1 - w) adds an impulse at the centre tap,
    // aligned with the filter's delay; with w = 0 the taps become that impulse alone.
    taps[256] = (1 - w) + taps[256];
    return taps;
}

std::vector<double> filtersOwnDesign(int rate, double d, double t, double h, double w)
{
    EqManager eq(nullptr);
    eq.prepare(static_cast<double>(rate), 512, 1);
    // snapTo sets every value with no ramp running, so the design reflects exactly these four
    // values.
    eq.distanceRamp.snapTo(d);
    eq.temperatureRamp.snapTo(t);
    eq.humidityRamp.snapTo(h);
    eq.wetRamp.snapTo(w);
    std::vector<double> taps(512);
    eq.fir(taps.data(), 0);
    return taps;
}

ReferenceFilter::ReferenceFilter(double sampleRate, int maxBlock, int numChannels, Designer designer_)
    : rate(wholeRate(sampleRate)),
      designer(designer_),
      convolution(static_cast<std::size_t>(maxBlock), static_cast<std::size_t>(numChannels), 512,
                  ReferenceConvolution::Domain::Auto)
{
    // Every ramp gets the truncated rate, so the ramp lengths follow the same whole rate the
    // designs use.
    for (RampedValue* ramp : { &distance, &distanceAtt, &wet, &temperature, &humidity, &gain })
        ramp->sampleRate = static_cast<double>(rate);
}

const std::vector<double>& ReferenceFilter::tapsAfter(int offset)
{
    // Designs are keyed by the exact doubles at the offset, so a block's end filter is found again
    // as the next block's start filter.
    const std::array<double, 4> keys { distance.valueAfter(offset), temperature.valueAfter(offset),
                                       humidity.valueAfter(offset), wet.valueAfter(offset) };
    for (const Design& known : designs)
        if (known.keys == keys)
            return known.taps;

    // When eight designs are stored, the one inserted first is dropped, even if it matched
    // recently. The returned reference is invalidated by the next insertion.
    if (designs.size() == 8)
        designs.erase(designs.begin());
    designs.push_back({ keys, designer(rate, keys[0], keys[1], keys[2], keys[3]) });
    return designs.back().taps;
}

bool ReferenceFilter::settled() const
{
    // Settled means every ramp already stands at its pending value if it has one, otherwise at its
    // target.
    for (const RampedValue* ramp : { &distance, &temperature, &humidity, &distanceAtt, &wet, &gain })
        if (ramp->current != (ramp->pending ? ramp->pendingValue : ramp->target))
            return false;
    return true;
}

std::vector<double> ReferenceFilter::apply(const std::vector<double>& block, int channel)
{
    const auto n = static_cast<int>(block.size());
    const auto c = static_cast<std::size_t>(channel);
    // This is the gain at the block start, taken from the current values.
    const double g0 = gain.current * distanceLaw(distance.current, distanceAtt.current, wet.current);
    std::vector<double> out(block.size());

    // A one-sample block also takes this path, which keeps t = i / (n - 1) below from dividing by
    // zero.
    if (settled() || n == 1)
    {
        const std::vector<double> y = convolution.process(block, c, { tapsAfter(0) })[0];
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = g0 * y[i];
        return out;
    }

    // start is copied, not held by reference, because tapsAfter(n) may erase or reallocate the
    // stored designs.
    const std::vector<double> start = tapsAfter(0);
    const std::vector<double> end = tapsAfter(n);
    const auto y = convolution.process(block, c, { start, end });
    const double g1 =
        gain.valueAfter(n) * distanceLaw(distance.valueAfter(n), distanceAtt.valueAfter(n), wet.valueAfter(n));
    for (int i = 0; i < n; ++i)
    {
        // t runs from 0 on the first sample to 1 on the last. For n = 3 it is 0, 0.5 and 1, so the
        // last sample is entirely the end filter at the end gain.
        const double t = static_cast<double>(i) / static_cast<double>(n - 1);
        const auto k = static_cast<std::size_t>(i);
        out[k] = g0 * ((1.0 - t) * y[0][k]) + g1 * (t * y[1][k]);
    }
    return out;
}

void ReferenceFilter::advance(int n)
{
    // All six ramps advance by the same n, so the next block's start values equal this block's end
    // values.
    for (RampedValue* ramp : { &distance, &distanceAtt, &wet, &temperature, &humidity, &gain })
        ramp->advance(n);
}
} // namespace reference
