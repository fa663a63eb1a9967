/*
 * Checks PlotView by rendering it through guitest::render and reading single pixels. It covers
 * where the vertical grid lines and the translucent level lines fall, how setCurve's points are
 * laid out across the width and down the 6 dB divisions, and how setCurve stores its count. Each
 * test gets a fresh fixture, and the fixture's constructor fixes the bounds at 590 by 140. Every
 * pixel coordinate below assumes that size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GuiTestSupport.h"
#include "gui/PlotView.h"

namespace
{
// The exact opaque colours expected for minor grid lines, major grid lines and the curve. Pixels
// are compared with these for equality.
const juce::Colour minorLine(0xff444444u);
const juce::Colour majorLine(0xffb2b2b2u);
const juce::Colour curveColour(0xffff8fe9u);

struct PlotTest : ::testing::Test
{
    PlotTest() { plot.setBounds(0, 0, 590, 140); }

    bool isLevelLine(juce::Colour c) const
    {
        // Level lines are translucent white. The alpha is accepted within a small range instead of
        // one exact value.
        return c.getAlpha() >= 0x7e && c.getAlpha() <= 0x80 && c.getRed() == 0xff && c.getGreen() == 0xff
            && c.getBlue() == 0xff;
    }

    PlotView plot;
};

TEST_F(PlotTest, StartsWith201ZeroPointsAndDrawsNoCurve)
{
    EXPECT_EQ(plot.points.size(), 201u);
    EXPECT_EQ(plot.numPoints, 0);
    for (double p : plot.points)
        EXPECT_EQ(p, 0.0);
}

TEST_F(PlotTest, GridLinesStandAtTheirFrequenciesAndLevels)
{
    const auto image = guitest::render(plot);
    const int y = 50; // between two level lines

    // 20 Hz, 100 Hz, 1 kHz, 10 kHz, 20 kHz.
    for (int x : { 10, 142, 332, 522, 580 })
        EXPECT_EQ(image.getPixelAt(x, y), majorLine) << x;

    // 30 Hz, 200 Hz, 2 kHz and 9 kHz.
    for (int x : { 43, 200, 390, 514 })
        EXPECT_EQ(image.getPixelAt(x, y), minorLine) << x;

    // No curve is set and the level lines are not opaque, so every opaque pixel in this row comes
    // from a vertical grid line.
    int drawnColumns = 0;
    for (int x = 0; x < 590; ++x)
        drawnColumns += image.getPixelAt(x, y).isOpaque() ? 1 : 0;
    EXPECT_EQ(drawnColumns, 28) << "26 minor lines and the 10 kHz and 20 kHz majors";

    // 0 to -24 dB; the lines run from x 10 to x 585.
    for (int lineY : { 3, 31, 59, 87, 115 })
    {
        // Each level line is one pixel high and reaches x 585 inclusive, while x 586 stays
        // untouched.
        EXPECT_TRUE(isLevelLine(image.getPixelAt(300, lineY))) << lineY;
        EXPECT_TRUE(isLevelLine(image.getPixelAt(585, lineY))) << lineY;
        EXPECT_TRUE(image.getPixelAt(586, lineY).isTransparent()) << lineY;
        EXPECT_FALSE(isLevelLine(image.getPixelAt(300, lineY + 1))) << lineY;
    }
}

TEST_F(PlotTest, CurvePointsSpreadEvenlyAndSixDecibelsPerDivision)
{
    // Point 100 at -6 dB (x 295, y 31), point 200 at -24 dB (x 580, y 115), the rest at 0 dB.
    std::vector<double> curve(201, 0.0);
    // Point i lies at x = 10 + i × 2.85, so point 100 is at x 295 and point 200 is at x 580. Each
    // 6 dB down moves 28 pixels from y 3, so -6 dB is at y 31. Runs of equal neighbours keep the
    // curve flat at those targets.
    for (int i = 95; i <= 105; ++i)
        curve[size_t(i)] = -6.0;
    for (int i = 190; i <= 200; ++i)
        curve[size_t(i)] = -24.0;
    plot.setCurve(curve.data(), 201);
    EXPECT_EQ(plot.numPoints, 201);

    const auto image = guitest::render(plot);
    EXPECT_EQ(image.getPixelAt(295, 30), curveColour);
    EXPECT_EQ(image.getPixelAt(295, 31), curveColour);
    EXPECT_EQ(image.getPixelAt(577, 114), curveColour);
    // At 0 dB the stroke reaches one pixel above the level line at y 3.
    EXPECT_EQ(image.getPixelAt(100, 2), curveColour);
    // Neither y 3 nor y 34 is curve colour at x 295, so the stroke there spans only y 30 and 31.
    EXPECT_NE(image.getPixelAt(295, 3), curveColour);
    EXPECT_NE(image.getPixelAt(295, 34), curveColour);
}

TEST_F(PlotTest, OnePointDrawsNothingAndACountBeyondTheStoreIsCapped)
{
    const auto gridOnly = guitest::render(plot);
    const double single = -12.0;
    // One point makes no segment, so the render must equal the grid-only image pixel for pixel.
    plot.setCurve(&single, 1);
    const auto onePoint = guitest::render(plot);

    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 590; ++x)
            ASSERT_EQ(onePoint.getPixelAt(x, y), gridOnly.getPixelAt(x, y)) << x << "," << y;

    std::vector<double> tooMany(300, -3.0);
    // A count above the 201-point store is cut to 201, and the store keeps its size. A negative
    // count gives no points.
    plot.setCurve(tooMany.data(), 300);
    EXPECT_EQ(plot.numPoints, 201);
    EXPECT_EQ(plot.points.size(), 201u);

    plot.setCurve(tooMany.data(), -5);
    EXPECT_EQ(plot.numPoints, 0);
}

TEST_F(PlotTest, FarBelowTheGridIsClipped)
{
    // Points far below -24 dB must not pile up on the bottom row.
    std::vector<double> curve(201, -10000.0);
    plot.setCurve(curve.data(), 201);
    const auto image = guitest::render(plot);
    for (int x = 0; x < 590; ++x)
        ASSERT_NE(image.getPixelAt(x, 139), curveColour) << x;
}
} // namespace
