#pragma once

// Values that cross the host boundary carry single precision; rounding through float at the
// same points everywhere keeps the host, the state and the audio path bit-identical.
constexpr double throughSinglePrecision(double value) noexcept
{
    return static_cast<double>(static_cast<float>(value));
}
