#include "IntegerSamples.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace
{
// The smallest float not below value: a float lies at or above value exactly when it lies at or above
// this one.
float floatNotBelow(double value)
{
    const auto near = static_cast<float>(value);
    return static_cast<double>(near) < value ? std::nextafter(near, std::numeric_limits<float>::infinity()) : near;
}

// The largest float not above value.
float floatNotAbove(double value)
{
    const auto near = static_cast<float>(value);
    return static_cast<double>(near) > value ? std::nextafter(near, -std::numeric_limits<float>::infinity()) : near;
}

// From 2^23 up every float is a whole number; below it, adding and taking away 2^23 (with the
// value's sign) leaves the nearest whole number, a tie to the even one, in the default rounding.
constexpr float wholeFrom = 8388608.0f;

constexpr std::int32_t magnitudeBits = 0x7fffffff;
constexpr std::int32_t infinityBits = 0x7f800000;

// Samples per pass: a loop of fixed count, which GCC vectorises at -O2 too (its cheapest cost model
// takes no loop that would need a scalar remainder).
constexpr std::size_t runLength = 64;
} // namespace

IntegerSamples::IntegerSamples(int bits) noexcept
{
    const double scale = std::ldexp(1.0, bits - 1);
    fullScale = static_cast<float>(scale);
    clipAbove = floatNotBelow(scale - 0.5);
    clipBelow = floatNotBelow(-scale - 0.5);
    lowest = static_cast<float>(-scale);
    highest = floatNotAbove(scale - 1.0); // at 32 bits short of 2^31 - 1, which only clipped samples get
    topBits = static_cast<float>(std::ldexp(1.0, 32 - bits));
    lowestInteger = std::numeric_limits<int>::min();
    highestInteger = static_cast<int>((scale - 1.0) * topBits);
}

inline void IntegerSamples::convertRun(const float* samples, int* integers, std::size_t count) noexcept
{
    // Locals, so that the compiler need not store them on every sample.
    const float scale = fullScale, above = clipAbove, below = clipBelow, low = lowest, high = highest;
    const float top = topBits;
    const int lowInteger = lowestInteger, highInteger = highestInteger;
    std::int32_t largest = peakBits;
    unsigned clips = 0;

    for (std::size_t i = 0; i < count; ++i)
    {
        const float sample = samples[i];
        const std::int32_t magnitude = std::bit_cast<std::int32_t>(sample) & magnitudeBits;
        largest = std::max(largest, magnitude > infinityBits ? 0 : magnitude); // NaN leaves it

        const float scaled = sample * scale;                               // exact: a power of two
        const bool clipsHigh = scaled >= above, clipsLow = scaled < below; // NaN neither
        clips += static_cast<unsigned>(clipsHigh) + static_cast<unsigned>(clipsLow);

        // Held within the integers' range (NaN as 0), so that the conversion to int is defined; a held
        // sample rounds as it would have, or is clipped below.
        const float held = std::min(std::max(scaled == scaled ? scaled : 0.0f, low), high);
        const float shift = std::copysign(wholeFrom, held);
        const float rounded = (held + shift) - shift;
        const float whole = std::fabs(held) < wholeFrom ? rounded : held;
        const int value = static_cast<int>(whole * top); // exact: a power of two
        integers[i] = clipsHigh ? highInteger : clipsLow ? lowInteger : value;
    }

    peakBits = largest;
    clippedCount += clips;
}

void IntegerSamples::convert(const float* samples, int* integers, std::size_t count) noexcept
{
    std::size_t done = 0;

    for (; count - done >= runLength; done += runLength)
        convertRun(samples + done, integers + done, runLength);

    convertRun(samples + done, integers + done, count - done);
}

float IntegerSamples::peak() const noexcept
{
    return std::bit_cast<float>(peakBits);
}
