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
    double expected;  // dB per metre, to the digits given
};

std::ostream& operator<<(std::ostream& out, const AbsorptionCase& c)
{
    return out << c.temperature << " C, " << c.humidity << " %, " << c.frequency << " Hz";
}

class AbsorptionTable : public testing::TestWithParam<AbsorptionCase>
{
};

TEST_P(AbsorptionTable, MatchesReferenceValue)
{
    const auto c = GetParam();
    const double result = EqManager::freqToAbsor(c.temperature, c.humidity, c.frequency);
    EXPECT_NEAR(result, c.expected, std::abs(c.expected) * 2e-4) << c.temperature << " C, " << c.humidity << " %, "
                                                                 << c.frequency << " Hz";
}

INSTANTIATE_TEST_SUITE_P(IsoAbsorption, AbsorptionTable,
                         testing::Values(AbsorptionCase { 20, 50, 1000, 0.0046647 },
                                         AbsorptionCase { 20, 50, 100, 0.00029382 },
                                         AbsorptionCase { 14, 74, 1000, 0.0039650 },
                                         AbsorptionCase { 14, 74, 10000, 0.14228 },
                                         AbsorptionCase { 14, 74, 24000, 0.62478 },
                                         AbsorptionCase { 0, 0, 1000, 0.0010755 }));

TEST(Absorption, ZeroAtZeroHertzForAnyAir)
{
    for (double t : { -20.0, 0.0, 14.0, 40.0 })
        for (double h : { 0.0, 10.0, 74.0, 100.0 })
            EXPECT_EQ(EqManager::freqToAbsor(t, h, 0.0), 0.0) << t << " C, " << h << " %";
}
}  // namespace
