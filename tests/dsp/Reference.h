#pragma once

// Plain reference computations in long double, for checking the fast paths.

#include "tests/support/Noise.h"

#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

namespace reference
{
using Complex = std::complex<long double>;

// X[k] = sum x[m] e^(sign 2 pi i k m / N), unscaled.
inline std::vector<Complex> dft(const std::vector<Complex>& x, int sign)
{
    const std::size_t n = x.size();
    std::vector<Complex> result(n);
    for (std::size_t k = 0; k < n; ++k)
    {
        Complex sum = 0;
        for (std::size_t m = 0; m < n; ++m)
        {
            const long double angle = sign * 2.0L
                                    * std::numbers::pi_v<long double> * static_cast<long double>((k * m) % n)
                                    / static_cast<long double>(n);
            sum += x[m] * Complex(std::cos(angle), std::sin(angle));
        }
        result[k] = sum;
    }
    return result;
}

inline std::vector<Complex> dftOfReal(const std::vector<double>& x)
{
    return dft(std::vector<Complex>(x.begin(), x.end()), -1);
}

// y[i] = sum over q of ir[q] x[i - q], with x zero before the start.
inline std::vector<double> convolve(const std::vector<double>& x, const std::vector<double>& ir)
{
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        long double sum = 0;
        for (std::size_t q = 0; q < ir.size() && q <= i; ++q)
            sum += static_cast<long double>(ir[q]) * x[i - q];
        y[i] = static_cast<double>(sum);
    }
    return y;
}

// The shared test noise, stretched to full scale.
inline std::vector<double> noise(std::size_t n, unsigned seed)
{
    auto values = Noise::samples<double>(n, seed);
    for (auto& v : values)
        v *= 2.0;
    return values;
}
} // namespace reference
