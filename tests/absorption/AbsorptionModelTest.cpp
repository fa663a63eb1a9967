/*
 * Checks EqManager::freqToAbsor, the absorption in dB per metre for a temperature in Celsius, a
 * relative humidity in percent and a frequency in Hz. Six reference points must match within a
 * relative 2e-4. A literal restatement of the formula must agree bit for bit over a grid of air
 * conditions and frequencies, and 0 Hz must give exactly 0.
 */
#include "absorption/EqManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct AbsorptionCase
{
    double temperature;
    double humidity;
    double frequency;
    double expected; // dB per metre, to the digits given
};

std::ostream& operator<<(std::ostream& out, const AbsorptionCase& c)
{
    return out << c.temperature << " C, " << c.humidity << " %, " << c.frequency << " Hz";
}

class AbsorptionTable : public testing::TestWithParam<AbsorptionCase>
{};

TEST_P(AbsorptionTable, MatchesReferenceValue)
{
    const auto c = GetParam();
    const double result = EqManager::freqToAbsor(c.temperature, c.humidity, c.frequency);
    // The tolerance is relative: 2e-4 of the expected value, so small and large absorptions are
    // held to the same share.
    EXPECT_NEAR(result, c.expected, std::abs(c.expected) * 2e-4)
        << c.temperature << " C, " << c.humidity << " %, " << c.frequency << " Hz";
}

INSTANTIATE_TEST_SUITE_P(
    IsoAbsorption, AbsorptionTable,
    testing::Values(AbsorptionCase { 20, 50, 1000, 0.0046647 }, AbsorptionCase { 20, 50, 100, 0.00029382 },
                    AbsorptionCase { 14, 74, 1000, 0.0039650 }, AbsorptionCase { 14, 74, 10000, 0.14228 },
                    AbsorptionCase { 14, 74, 24000, 0.62478 }, AbsorptionCase { 0, 0, 1000, 0.0010755 }));

// The whole formula in one piece, term by term in the order it is stated. The model works the
// frequency-independent terms out once per design, which must not change a single bit.
double literalAbsorption(double tC, double hr, double f)
{
    // The formula works in kelvin; 273.16 and 293.15 below are kelvin values too.
    const double T = tC + 273.15;
    const double r = 273.16 / T;
    double c = (1 - r) * 10.79586 + std::log10(T / 273.16) * (-5.02808);
    c = c + (std::pow(10.0, -4.0) * 1.50474) * (1 - std::pow(10.0, (T / 273.16 + (-1)) * (-8.29692)));
    c = c + (std::pow(10.0, -4.0) * (-4.2873)) * (1 - std::pow(10.0, (r + (-1)) * (-4.76955)));
    // h scales linearly with relative humidity hr through the temperature-dependent factor built
    // up in c.
    const double h = std::pow(10.0, c + (-2.2195983)) * hr;
    const double frO = ((h + 0.02) * (h * (std::pow(10.0, 4.0) * 4.04))) / (h + 0.391) + 24.0;
    const double q = 293.15 / T;
    const double frN =
        std::sqrt(q) * (std::exp((std::pow(q, 0.3333333333333333) + (-1)) * (-4.17)) * (h * 280.0) + 9.0);
    const double f2 = f * f;
    // Every term is multiplied by f squared, so 0 Hz gives exactly 0 whenever the rest is finite,
    // which the zero-hertz test relies on.
    return (f2 * 8.685889638065037)
         * (std::sqrt(T / 293.15) * (std::pow(10.0, -11.0) * 1.84)
            + std::pow(T / 293.15, -2.5)
                  * (0.1068 * std::exp(-3352.0 / T) / (frN + f2 / frN)
                     + 0.01275 * std::exp(-2239.1 / T) / (frO + f2 / frO)));
}

TEST(Absorption, IsBitForBitTheFormulaEvaluatedInItsStatedOrder)
{
    for (double t : { -20.0, 0.0, 14.0, 20.0, 37.5 })
        for (double h : { 0.0, 10.0, 50.0, 74.0, 100.0 })
            for (int j : { 1, 3, 100, 255, 256 })
            {
                // 0.001953125 is 1/512, exact in binary, so f is j/512 of 48000 Hz; for example,
                // j=1 gives 93.75 Hz and j=256 gives 24000 Hz.
                const double f = (j * 0.001953125) * 48000.0;
                // EXPECT_EQ rather than a tolerance: any reordering of the terms that changes a
                // bit fails.
                EXPECT_EQ(EqManager::freqToAbsor(t, h, f), literalAbsorption(t, h, f))
                    << t << " C, " << h << " %, " << f << " Hz";
            }
}

TEST(Absorption, ZeroAtZeroHertzForAnyAir)
{
    for (double t : { -20.0, 0.0, 14.0, 40.0 })
        for (double h : { 0.0, 10.0, 74.0, 100.0 })
            EXPECT_EQ(EqManager::freqToAbsor(t, h, 0.0), 0.0) << t << " C, " << h << " %";
}
} // namespace
