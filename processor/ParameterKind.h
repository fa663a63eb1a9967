#pragma once

#include <cstdint>

// The unit kind of a ProcessorParameter: how its physical value maps to the 0..1 range hosts
// and knobs use, and how it is shown and typed. The numbers are stable; values outside the list
// are tolerated and map everything to 0.
enum class ParameterKind : std::uint32_t
{
    Decibels = 0,
    Fraction = 1,
    Temperature = 2,
    Percent = 3,
    Length = 4,
    LinearGain = 5,
};
