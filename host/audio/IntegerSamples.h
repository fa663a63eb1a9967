#pragma once

#include <cstddef>
#include <cstdint>

// Turns float samples (1 is full scale) into integers of 16, 24 or 32 bits, each standing in the top
// bits of an int, as libsndfile takes integers of every width. A sample is rounded to the nearest
// step (a tie to the even one), a sample at or beyond half a step past full scale is clipped to it
// rather than wrapped, and NaN becomes 0. The clipped samples are counted, and the largest magnitude
// converted (NaN aside) is kept.
//
// The work is done in single precision with no branch and no library call, so that the compiler
// vectorises it; each bound is the float that decides every float sample as the exact bound does, so
// the integers are those of the exact rounding.
class IntegerSamples
{
public:
    explicit IntegerSamples(int bits) noexcept;

    void convert(const float* samples, int* integers, std::size_t count) noexcept;

    std::uint64_t clipped() const noexcept { return clippedCount; }
    float peak() const noexcept;

private:
    void convertRun(const float* samples, int* integers, std::size_t count) noexcept;

    float fullScale, clipAbove, clipBelow, lowest, highest, topBits;
    int lowestInteger, highestInteger;
    std::uint64_t clippedCount = 0;
    std::int32_t peakBits = 0; // the bits of the largest magnitude, which order as the floats do
};
