#pragma once

#include <cmath>

// Facts that the filter, the processor and the editor share, each named here once.
namespace PhysicalConstants
{
// Length of the absorption filter.
inline constexpr int numTaps = 512;

// The default distance in metres: 90 ft, given to ten decimals with a 1 in the last.
inline constexpr double defaultDistance = 27.4320000001;

inline constexpr double feetPerMetre = 3.280839895;
inline constexpr double feetPerMile = 5280.0;

// A doubling of the distance in decibels (20 log10 2, rounded); the distance law lowers the level by
// the distance attenuation for each.
inline constexpr double decibelsPerDoubling = 6.0206;

// The distance law: the level factor at a distance in metres for an attenuation in dB per doubling.
// At 1 m and closer the distance changes nothing.
inline double distanceLaw(double metres, double attenuation) noexcept
{
    return metres > 1.0 ? std::pow(metres, attenuation / -decibelsPerDoubling) : 1.0;
}
} // namespace PhysicalConstants
