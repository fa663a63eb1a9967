/*
 * Checks the FIR taps that EqManager designs from distance, air and wet ratio. Each case builds a
 * fresh EqManager, prepares it at a given rate with 512 and 1 as the block and channel arguments,
 * snaps the ramps straight onto their values, and reads 512 taps from fir. The taps are then
 * compared with fixed values, with reference::design run step by step, with a pure delay at zero
 * distance and with the magnitude that freqToAbsor predicts.
 */
#include "absorption/EqManager.h"
#include "tests/absorption/ReferenceFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <vector>

namespace
{
constexpr double defaultDistance = 27.4320000001;

// snapTo sets each value at once, so the taps belong to the given distance and wet with no ramp in
// between; temperature and humidity keep the values prepare leaves, which the response test takes
// to be 14 and 74.
std::vector<double> designedTaps(double sampleRate, double distance, double wet)
{
    EqManager eq(nullptr);
    eq.prepare(sampleRate, 512, 1);
    eq.distanceRamp.snapTo(distance);
    eq.wetRamp.snapTo(wet);
    std::vector<double> taps(512);
    eq.fir(taps.data(), 0);
    return taps;
}

struct DesignCase
{
    const char* name;
    double sampleRate;
    double distance;
    double wet;
    double tap256;
    double tap255; // 0: not checked
    double tap257;
};

std::ostream& operator<<(std::ostream& out, const DesignCase& c)
{
    return out << c.name;
}

class FilterDesign : public testing::TestWithParam<DesignCase>
{};

TEST_P(FilterDesign, CentresTheResponseOnTap256WithUnitGainAtDc)
{
    const auto& c = GetParam();
    const auto taps = designedTaps(c.sampleRate, c.distance, c.wet);

    EXPECT_NEAR(taps[256], c.tap256, 1e-5);
    // A zero tap255 skips both neighbour checks, as the Default44k1 case does.
    if (c.tap255 > 0.0)
    {
        EXPECT_NEAR(taps[255], c.tap255, 1e-5);
        EXPECT_NEAR(taps[257], c.tap257, 1e-5);
    }
    // The sum of the taps is the gain at 0 Hz, so it must stay one for every wet ratio tried.
    EXPECT_NEAR(std::accumulate(taps.begin(), taps.end(), 0.0), 1.0, 1e-14);
}

INSTANTIATE_TEST_SUITE_P(
    CheckValues, FilterDesign,
    testing::Values(DesignCase { "Default48k", 48000.0, defaultDistance, 1.0, 0.55844, 0.20312, 0.20309 },
                    DesignCase { "Default44k1", 44100.0, defaultDistance, 1.0, 0.59392, 0.0, 0.0 },
                    DesignCase { "HalfWet48k", 48000.0, defaultDistance, 0.5, 0.77922, 0.10156, 0.101545 }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The filter folds several of the design's passes into one, raises 10 by its own exponential and
// inverts with a real transform; its taps must still come out those of the plain steps done one
// after the other, apart only in the last bits: within a few units in the last place of the largest.
constexpr double lastBits = 1e-14;

// Returns the worst absolute difference divided by the largest expected magnitude; with a largest
// expected tap of 0.5 and a worst gap of 5e-15 this gives 1e-14. expected must be at least as long
// as taps.
double largestDeviation(const std::vector<double>& taps, const std::vector<double>& expected)
{
    double largest = 0.0, deviation = 0.0;
    for (std::size_t i = 0; i < taps.size(); ++i)
    {
        largest = std::max(largest, std::abs(expected[i]));
        deviation = std::max(deviation, std::abs(taps[i] - expected[i]));
    }
    return deviation / largest;
}

TEST(FilterDesign, GivesTheTapsOfTheStepsInTheirStatedOrderWithinTheLastBits)
{
    struct Air
    {
        double rate, distance, temperature, humidity, wet;
    };
    // The rate 44100.9 is passed whole to the filter but cast to 44100 for the reference, so that
    // case also checks the truncation of the rate.
    for (const Air a : { Air { 48000.0, defaultDistance, 14.0, 74.0, 1.0 }, Air { 44100.9, 100.0, 14.0, 74.0, 0.5 },
                         Air { 96000.0, 3.0, -5.0, 20.0, 0.25 }, Air { 22050.0, 800.0, 30.0, 90.0, 0.8 } })
    {
        EqManager eq(nullptr);
        eq.prepare(a.rate, 512, 1);
        eq.distanceRamp.snapTo(a.distance);
        eq.temperatureRamp.snapTo(a.temperature);
        eq.humidityRamp.snapTo(a.humidity);
        eq.wetRamp.snapTo(a.wet);
        std::vector<double> taps(512);
        eq.fir(taps.data(), 0);

        EXPECT_LE(largestDeviation(
                      taps, reference::design(static_cast<int>(a.rate), a.distance, a.temperature, a.humidity, a.wet)),
                  lastBits)
            << a.rate << " Hz, " << a.distance << " m, wet " << a.wet;
    }
}

// One filter runs design after design; the absorption it keeps between them must be the one for
// the present air and rate, whatever came before.
TEST(FilterDesign, DesignsInARowMatchTheStepsAsTheAirAndRateChange)
{
    struct Step
    {
        double rate, distance, temperature, humidity;
    };
    EqManager eq(nullptr);
    // Starting at zero makes the first step prepare; later steps prepare only when the rate
    // changes, so air changes must reach the kept absorption without a new prepare.
    double preparedRate = 0.0;
    for (const Step s :
         { Step { 48000.0, defaultDistance, 14.0, 74.0 }, Step { 48000.0, 60.0, 14.0, 74.0 },
           Step { 48000.0, 60.0, 20.0, 74.0 }, Step { 48000.0, 60.0, 20.0, 30.0 }, Step { 44100.9, 60.0, 20.0, 30.0 },
           Step { 44100.0, 5.0, 20.0, 30.0 }, Step { 48000.0, defaultDistance, 14.0, 74.0 },
           Step { 48000.0, 0.0, -0.0, 0.0 }, Step { 48000.0, 3.0, 0.0, -0.0 } })
    {
        // 44100.9 and 44100.0 compare unequal, so prepare runs again even though the whole-hertz
        // rate stays the same.
        if (s.rate != preparedRate)
            eq.prepare(s.rate, 512, 1);
        preparedRate = s.rate;
        eq.distanceRamp.snapTo(s.distance);
        eq.temperatureRamp.snapTo(s.temperature);
        eq.humidityRamp.snapTo(s.humidity);
        std::vector<double> taps(512);
        eq.fir(taps.data(), 0);
        // ASSERT stops at the first bad design, since every later one would start from the wrong
        // kept state.
        ASSERT_LE(largestDeviation(
                      taps, reference::design(static_cast<int>(s.rate), s.distance, s.temperature, s.humidity, 1.0)),
                  lastBits)
            << s.rate << " Hz, " << s.distance << " m, " << s.temperature << " C, " << s.humidity << " %";
    }
}

TEST(FilterDesign, TheWindowIsCentredOnTap255Point5SoTheNeighboursOfTap256Differ)
{
    const auto taps = designedTaps(48000.0, defaultDistance, 1.0);
    // Were the window centred on tap 256, taps 255 and 257 would be equal; Default48k expects
    // 0.20312 against 0.20309.
    EXPECT_NE(taps[255], taps[257]);
}

TEST(FilterDesign, DistanceZeroIsAPureDelayOf256Samples)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        const auto taps = designedTaps(rate, 0.0, 1.0);
        for (std::size_t i = 0; i < 512; ++i)
            EXPECT_NEAR(taps[i], i == 256 ? 1.0 : 0.0, 1e-15) << rate << " Hz, tap " << i;
    }
}

TEST(FilterDesign, UsesTheSampleRateTruncatedToWholeHertz)
{
    // EXPECT_EQ on the vectors demands bit-identical taps, not merely close ones.
    EXPECT_EQ(designedTaps(44100.9, defaultDistance, 1.0), designedTaps(44100.0, defaultDistance, 1.0));
    EXPECT_NE(designedTaps(44101.0, defaultDistance, 1.0), designedTaps(44100.0, defaultDistance, 1.0));
}

TEST(FilterDesign, ResponseFollowsTheAbsorptionOverTheDistance)
{
    // The windowed 512-tap filter follows the target magnitude 10^(-d a(f) / 20) closely in band.
    const double distance = 100.0;
    const auto taps = designedTaps(48000.0, distance, 1.0);
    for (double f : { 1000.0, 5000.0, 10000.0, 16000.0 })
    {
        std::complex<double> response = 0;
        // Sums taps[i]·e^(−j2πfi/48000) to get the response at f; the 256-sample delay changes
        // only the phase, so the magnitude stands alone.
        for (std::size_t i = 0; i < 512; ++i)
            response += taps[i] * std::polar(1.0, -2.0 * std::numbers::pi * f * static_cast<double>(i) / 48000.0);
        const double gainDb = 20.0 * std::log10(std::abs(response));
        // The expected gain in dB is the distance times freqToAbsor; at 100 m a value of 0.1 would
        // give −10 dB. The check allows 0.05 dB either way.
        EXPECT_NEAR(gainDb, -distance * EqManager::freqToAbsor(14.0, 74.0, f), 0.05) << f << " Hz";
    }
}
} // namespace
