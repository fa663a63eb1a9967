/*
 * Fills the weights with a three-term cosine sum that tapers towards zero at both ends, then
 * scales them so they add up to their count.
 */
#include "absorption/FilterWindow.h"

#include "platform/vdsp/vDSP.h"

#include <cmath>
#include <numbers>

void FilterWindow::fill(std::span<double> weights) noexcept
{
    const std::size_t n = weights.size();
    // With fewer than two points the denominator n - 1 would be zero, so the span is left as it
    // is.
    if (n < 2)
        return;

    // The 0.08 coefficient is the single-precision constant widened, a0 its complement to 0.5.
    const double a2 = static_cast<double>(0.08f);
    const double a0 = 0.5 - a2;
    const double pi = std::numbers::pi;
    const auto denominator = static_cast<double>(n - 1);

    for (std::size_t i = 0; i < n; ++i)
    {
        const auto fourI = static_cast<double>(4 * i);
        const auto twoI = static_cast<double>(2 * i);
        weights[i] = std::cos((fourI * pi) / denominator) * a2 + (std::cos((twoI * pi) / denominator) * (-0.5) + a0);
    }

    double sum = 0.0;
    for (double weight : weights)
        sum += weight;

    // For n = 3 the ends come out near 0 and the middle is a2 + 0.5 + a0 = 1, so the scale is 3
    // and the middle weight becomes 3.
    const double scale = static_cast<double>(n) / sum;
    vDSP_vsmulD(weights.data(), 1, &scale, weights.data(), 1, n);
}
