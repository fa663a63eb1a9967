#pragma once

#include <span>

// The window the filter design tapers its taps with: a Blackman window over N points with the
// denominator N - 1 (symmetric about (N - 1) / 2), scaled so its weights sum to N.
class FilterWindow
{
public:
    // Fills all of `weights` (N = its size, at least 2).
    static void fill(std::span<double> weights) noexcept;
};
