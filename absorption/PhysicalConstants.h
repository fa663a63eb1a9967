#pragma once

// Facts that the filter, the processor and the editor share, each named here once.
namespace PhysicalConstants
{
// Length of the absorption filter.
inline constexpr int numTaps = 512;

// The default distance in metres: 90 ft to ten decimals, hence 27.4320000001 rather than 27.432.
inline constexpr double defaultDistance = 27.4320000001;

inline constexpr double feetPerMetre = 3.280839895;
inline constexpr double feetPerMile = 5280.0;

// The distance law lowers the level by the distance attenuation for each doubling of the
// distance; one doubling is 6.0206 dB (20 log10 2, rounded).
inline constexpr double decibelsPerDoubling = 6.0206;
} // namespace PhysicalConstants
