#pragma once

#include <cstddef>
#include <cstdint>

// Turns float samples (1 is full scale) into integer steps of 16, 24 or 32 bits. A sample is rounded
// to the nearest step (a tie to the even one), a sample at or beyond half a step past full scale is
// clipped to it rather than wrapped, and NaN becomes 0. The clipped samples are counted, and the
// largest magnitude converted (NaN aside) is kept.
//
// The work is done in single precision with no branch and no library call, so that the compiler
// vectorises it; each bound is the float that decides every float sample as the exact bound does, so
// the steps are those of the exact rounding.
class IntegerSamples
{
public:
    explicit IntegerSamples(int bits) noexcept;

    int bits() const noexcept { return stepBits; }

    // Each step stands in the top bits of the integer written: 16-bit steps as they are (as libsndfile
    // writes shorts, with no conversion of its own), wider ones in ints (as it takes ints of every
    // width). Shorts take only 16-bit steps.
    void convert(const float* samples, std::int16_t* integers, std::size_t count) noexcept;
    void convert(const float* samples, std::int32_t* integers, std::size_t count) noexcept;

    std::uint64_t clipped() const noexcept { return clippedCount; }
    float peak() const noexcept;

private:
    template <typename Integer>
    void convertAll(const float* samples, Integer* integers, std::size_t count) noexcept;

    int stepBits;
    float fullScale, clipAbove, clipBelow, lowest, highest;
    std::uint64_t clippedCount = 0;
    std::int32_t peakBits = 0; // the bits of the largest magnitude, which order as the floats do
};
