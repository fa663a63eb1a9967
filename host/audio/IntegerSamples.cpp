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

// From 2^23 up every float is a whole number; up to it, adding and taking away 2^23 (with the value's
// sign) leaves the nearest whole number, a tie to the even one, in the default rounding.
constexpr float wholeFrom = 8388608.0f;

constexpr std::int32_t magnitudeBits = 0x7fffffff;
constexpr std::int32_t infinityBits = 0x7f800000;

// Samples per pass: a loop of fixed count, which GCC vectorises at -O2 too (its cheapest cost model
// takes no loop that would need a scalar remainder).
constexpr std::size_t runLength = 64;

// One conversion's constants, apart from the object so that the compiler keeps them in registers.
struct Steps
{
    float scale, above, below, low, high, top;
    int highest; // the top step in the top bits, for 32-bit steps, whose top step no float holds
};

// wide: steps of more than 24 bits, where a float from 2^23 on needs no rounding and the top step is
// no float.
template <bool wide, typename Integer>
inline void convertRun(const Steps& steps, const float* samples, Integer* integers, std::size_t count,
                       std::int32_t& peakBits, std::uint64_t& clipped) noexcept
{
    // Locals, which no store to the integers may touch.
    std::int32_t largest = peakBits;
    unsigned clips = 0;

    for (std::size_t i = 0; i < count; ++i)
    {
        const float sample = samples[i];
        const std::int32_t magnitude = std::bit_cast<std::int32_t>(sample) & magnitudeBits;
        largest = std::max(largest, magnitude > infinityBits ? 0 : magnitude); // NaN leaves it

        const float scaled = sample * steps.scale;    // exact: a power of two
        const bool clipsHigh = scaled >= steps.above; // NaN neither way
        clips += static_cast<unsigned>(clipsHigh) + static_cast<unsigned>(scaled < steps.below);

        // Held within the steps (NaN as 0): a held sample rounds as it would have, and a clipped one
        // is the top or the bottom step.
        const float held = std::min(std::max(scaled == scaled ? scaled : 0.0f, steps.low), steps.high);
        const float shift = std::copysign(wholeFrom, held);
        const float rounded = (held + shift) - shift;
        const float whole = wide && std::fabs(held) >= wholeFrom ? held : rounded;
        const auto value = static_cast<Integer>(whole * steps.top); // exact: a power of two
        integers[i] = wide && clipsHigh ? static_cast<Integer>(steps.highest) : value;
    }

    peakBits = largest;
    clipped += clips;
}

template <bool wide, typename Integer>
void convertRuns(const Steps& steps, const float* samples, Integer* integers, std::size_t count, std::int32_t& peakBits,
                 std::uint64_t& clipped) noexcept
{
    std::size_t done = 0;

    for (; count - done >= runLength; done += runLength)
        convertRun<wide>(steps, samples + done, integers + done, runLength, peakBits, clipped);

    convertRun<wide>(steps, samples + done, integers + done, count - done, peakBits, clipped);
}
} // namespace

IntegerSamples::IntegerSamples(int bits) noexcept : stepBits(bits)
{
    const double scale = std::ldexp(1.0, bits - 1);
    fullScale = static_cast<float>(scale);
    clipAbove = floatNotBelow(scale - 0.5);
    clipBelow = floatNotBelow(-scale - 0.5);
    lowest = static_cast<float>(-scale);
    highest = floatNotAbove(scale - 1.0); // at 32 bits short of 2^31 - 1, which only clipped samples get
}

template <typename Integer>
void IntegerSamples::convertAll(const float* samples, Integer* integers, std::size_t count) noexcept
{
    const double top = std::ldexp(1.0, static_cast<int>(8 * sizeof(Integer)) - stepBits);
    const Steps steps { fullScale,
                        clipAbove,
                        clipBelow,
                        lowest,
                        highest,
                        static_cast<float>(top),
                        static_cast<int>((std::ldexp(1.0, stepBits - 1) - 1.0) * top) };

    if (stepBits > 24)
        convertRuns<true>(steps, samples, integers, count, peakBits, clippedCount);
    else
        convertRuns<false>(steps, samples, integers, count, peakBits, clippedCount);
}

void IntegerSamples::convert(const float* samples, std::int16_t* integers, std::size_t count) noexcept
{
    convertAll(samples, integers, count);
}

void IntegerSamples::convert(const float* samples, std::int32_t* integers, std::size_t count) noexcept
{
    convertAll(samples, integers, count);
}

float IntegerSamples::peak() const noexcept
{
    return std::bit_cast<float>(peakBits);
}
