/*
 * Tests VuMeter on four fronts. It checks how a linear level maps to a count of lit rows and how
 * the held level halves on each setValue unless a louder value arrives. It checks the per-channel
 * clip flag, which only a mouse click clears, and that out-of-range channel indices are rejected.
 * Finally it checks the painted layout of columns, rows, separators and clip strips in rendered
 * pixels. Each test builds its own meter, starting from the fixed two channels and 40 rows of a
 * fresh one.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gui/VuMeter.h"

namespace
{
// Expected pixel colours for lit rows, a clip strip, unlit rows and separators.
const juce::Colour green(0xff8dc75du);
const juce::Colour red(0xffce5f52u);
const juce::Colour grey(0xff303030u);
const juce::Colour black(0xff191919u);

TEST(Meter, StartsWithTwoEmptyChannelsOf40Rows)
{
    VuMeter meter;
    EXPECT_EQ(meter.numChannels, 2);
    EXPECT_EQ(meter.numSegments, 40);
    for (int c = 0; c < VuMeter::maxChannels; ++c)
    {
        EXPECT_EQ(meter.level[size_t(c)], 0.0);
        EXPECT_EQ(meter.segmentIndex[size_t(c)], 0);
    }
    EXPECT_TRUE(meter.clipped.none());
}

TEST(Meter, LevelsMapToLitRowsAtTheThresholds)
{
    struct Case
    {
        double level;
        long long rows;
    };
    // The pairs pin each boundary from both sides. 0.988553095 still lights 27 rows but 0.988
    // lights 26, and 0.501187234 lights 24 but 0.5 lights 23. Levels at or above full scale stay
    // at 27, while zero or negative levels light none.
    const Case cases[] = {
        { 1.5, 27 },       { 1.0, 27 },         { 0.988553095, 27 }, { 0.988, 26 }, { 0.794328235, 26 },
        { 0.5, 23 },       { 0.501187234, 24 }, { 0.3, 21 },         { 0.25, 20 },  { 0.125, 17 },
        { 0.1, 17 },       { 0.0999, 16 },      { 0.0625, 14 },      { 0.001, 3 },  { 0.00056234, 2 },
        { 0.00056233, 1 }, { 0.00017783, 1 },   { 0.00017782, 0 },   { 0.0, 0 },    { -0.5, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ(VuMeter::segmentsForLevel(c.level), c.rows) << c.level;
}

TEST(Meter, HeldLevelHalvesPerUpdateUnlessALouderPeakArrives)
{
    VuMeter meter;
    const double feed[] = { 0.5, 0.0, 0.0, 0.0 };
    const double held[] = { 0.5, 0.25, 0.125, 0.0625 };
    const long long rows[] = { 23, 20, 17, 14 };

    // Silence after 0.5 halves the held level on each call: 0.5, 0.25, 0.125, 0.0625. That lights
    // 23, 20, 17 and 14 rows, three rows fewer per halving.
    for (int i = 0; i < 4; ++i)
    {
        meter.setValue(feed[i], 3);
        EXPECT_EQ(meter.level[3], held[i]);
        EXPECT_EQ(meter.segmentIndex[3], rows[i]);
    }

    VuMeter louder;
    louder.setValue(0.5, 0);
    // The held 0.5 would halve to 0.25, but 0.3 is louder and replaces it, lighting 21 rows.
    louder.setValue(0.3, 0);
    EXPECT_EQ(louder.level[0], 0.3);
    EXPECT_EQ(louder.segmentIndex[0], 21);
}

TEST(Meter, ClipFlagIsStickyUntilAClick)
{
    VuMeter meter;
    // Full scale itself sets the flag, while 0.999 does not.
    meter.setValue(1.0, 0);
    meter.setValue(0.999, 1);
    EXPECT_TRUE(meter.clipped.test(0));
    EXPECT_FALSE(meter.clipped.test(1));

    // Ten updates of decay leave the clip flag set.
    for (int i = 0; i < 10; ++i)
        meter.setValue(0.0, 0);
    EXPECT_TRUE(meter.clipped.test(0));
    EXPECT_EQ(meter.segmentIndex[0], 2); // 1 / 1024 of full scale

    // Channel 15 is the last valid slot. One click clears the flags of every channel, not just the
    // one under the mouse.
    meter.setValue(2.0, 15);
    meter.mouseDown(guitest::mouseAt(meter, { 3, 3 }));
    EXPECT_TRUE(meter.clipped.none());
}

TEST(Meter, ChannelsOutsideTheTablesAreIgnored)
{
    VuMeter meter;
    // 16, -1 and a value beyond the int range all fall outside the slots, so none may write a
    // level or a clip flag.
    meter.setValue(1.0, 16);
    meter.setValue(1.0, -1);
    meter.setValue(1.0, 1LL << 40);
    for (int c = 0; c < VuMeter::maxChannels; ++c)
        EXPECT_EQ(meter.level[size_t(c)], 0.0);
    EXPECT_TRUE(meter.clipped.none());
}

TEST(Meter, PaintsLitRowsFromTheBottomAndKeepsAClippedStripRed)
{
    VuMeter meter;
    meter.setBounds(0, 0, 48, 126);
    meter.setNumChannels(2);
    meter.setValue(0.5, 0); // 23 rows: 17 unlit rows cover y 0 to 56
    meter.setValue(1.0, 1); // 27 rows, clipped: 13 unlit rows cover y 6 to 44
    meter.setValue(0.0, 1); // held 0.5 now, 23 rows, still clipped

    const auto image = guitest::render(meter);

    // Column 0: covered strip, unlit rows, then lit rows down to the bottom.
    EXPECT_EQ(image.getPixelAt(5, 0), grey);
    // Unlit rows end at y 56, so y 55 is still grey and y 57 is the first green pixel.
    EXPECT_EQ(image.getPixelAt(5, 55), grey);
    EXPECT_EQ(image.getPixelAt(5, 57), green);
    EXPECT_EQ(image.getPixelAt(5, 59), black) << "row separator";
    EXPECT_EQ(image.getPixelAt(5, 123), green);
    EXPECT_EQ(image.getPixelAt(22, 80), black) << "column separator";
    // Column 1: the red strip stays visible above the black band.
    EXPECT_EQ(image.getPixelAt(30, 0), red);
    // In the clipped column a red strip sits at the very top, with a black band below it before
    // the grey unlit rows.
    EXPECT_EQ(image.getPixelAt(30, 3), black);
    EXPECT_EQ(image.getPixelAt(30, 55), grey);
    EXPECT_EQ(image.getPixelAt(30, 57), green);

    // The click clears the flag, and the strip repaints grey.
    meter.mouseDown(guitest::mouseAt(meter, { 30, 3 }));
    EXPECT_EQ(guitest::render(meter).getPixelAt(30, 0), grey);
}

TEST(Meter, ColumnsShareTheWidthAndChannelsBeyondSixteenStayDark)
{
    struct Case
    {
        long long channels;
        int columnWidth;
    };
    // Column width is the meter width divided by the channel count, rounded down. For example, 48
    // / 5 gives 9, so five columns fill 45 pixels and the last 3 stay transparent.
    for (const auto& c : { Case { 1, 48 }, Case { 2, 24 }, Case { 16, 3 }, Case { 5, 9 } })
    {
        VuMeter meter;
        meter.setBounds(0, 0, 48, 126);
        meter.setNumChannels(c.channels);
        for (int k = 0; k < 16; ++k)
            meter.setValue(1.0, k);

        const auto image = guitest::render(meter);
        const int fieldWidth = int(c.channels) * c.columnWidth;
        // The last pixel of each column is the black separator, and the pixel two to its left is
        // lit.
        EXPECT_EQ(image.getPixelAt(c.columnWidth - 1, 100), black) << c.channels;
        EXPECT_EQ(image.getPixelAt(c.columnWidth - 3, 100), green) << c.channels;
        if (fieldWidth < 48)
        {
            EXPECT_EQ(image.getPixelAt(fieldWidth, 100).getAlpha(), 0) << c.channels;
        }
    }

    VuMeter wide;
    wide.setBounds(0, 0, 60, 126);
    wide.setNumChannels(20); // 3 px columns; 16 to 19 have no data
    for (int k = 0; k < 16; ++k)
        wide.setValue(1.0, k);
    const auto image = guitest::render(wide);
    // With 20 channels over 60 pixels each column is 3 wide. Columns 16 to 19 have no slots, so
    // they stay grey from top to bottom.
    EXPECT_EQ(image.getPixelAt(15 * 3, 100), green);
    EXPECT_EQ(image.getPixelAt(16 * 3, 100), grey);
    EXPECT_EQ(image.getPixelAt(16 * 3, 0), grey);

    VuMeter none;
    none.setBounds(0, 0, 48, 126);
    none.setNumChannels(0);
    // With zero channels nothing is painted.
    EXPECT_TRUE(guitest::render(none).getPixelAt(10, 100).isTransparent());
}
} // namespace
