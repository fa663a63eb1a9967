#include "absorption/EqManager.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
std::vector<double> designedTaps(double sampleRate, double distance, double wet = 1.0)
{
    EqManager eq(nullptr);
    eq.prepare(sampleRate, 512, 1);
    eq.distanceRamp.snapTo(distance);
    eq.wetRamp.snapTo(wet);
    std::vector<double> taps(512);
    eq.fir(taps.data(), 0);
    return taps;
}

TEST(FilterDesign, DefaultDistanceAt48k)
{
    const auto taps = designedTaps(48000.0, 27.4320000001);
    EXPECT_NEAR(taps[256], 0.55844, 1e-5);
    EXPECT_NEAR(taps[255], 0.20312, 1e-5);
    EXPECT_NEAR(taps[257], 0.20309, 1e-5);
    EXPECT_NE(taps[255], taps[257]);
    EXPECT_NEAR(std::accumulate(taps.begin(), taps.end(), 0.0), 1.0, 1e-14);
}
}  // namespace
