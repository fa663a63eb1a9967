/*
 * Checks CvDisplay as a component placed at 720×230 pixels. The tests cover its state after
 * construction, the format name it takes from the wrapper type, the texts for distance and output
 * level, and the list of notices. They also cover the timer cycle that shows and hides those
 * notices, the clickable notice line and what paint draws. Several tests set or read fields such
 * as tickCount, noticeIndex and messageList directly. They stop the timer and call timerCallback
 * themselves so that only the test advances the cycle.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gui/CvDisplay.h"

namespace
{
struct DisplayTest : ::testing::Test
{
    // Bounds are needed so that rendering and the mouse positions have a real size to work in.
    DisplayTest() { display.setBounds(5, 40, 720, 230); }

    // Whether anything is drawn in the notice line's box, right of where the version text ends.
    bool noticeDrawn()
    {
        // A pixel that is not transparent anywhere in x 340–649, y 1–20 counts as a drawn notice.
        const auto image = guitest::render(display);
        for (int y = 1; y < 21; ++y)
            for (int x = 340; x < 650; ++x)
                if (!image.getPixelAt(x, y).isTransparent())
                    return true;
        return false;
    }

    CvDisplay display { juce::AudioProcessor::wrapperType_AAX };
};

TEST_F(DisplayTest, StartsEmptyWithTheTimerRunning)
{
    EXPECT_EQ(display.shownDistance, 0.0f);
    EXPECT_TRUE(display.imperial);
    EXPECT_EQ(display.tickCount, 0);
    EXPECT_TRUE(display.messageList.isEmpty());
    EXPECT_TRUE(display.isTimerRunning());
    EXPECT_EQ(display.getTimerInterval(), 400);

    // With no bounds set, the constructor leaves a 30×30 size.
    CvDisplay unplaced { juce::AudioProcessor::wrapperType_Undefined };
    EXPECT_EQ(unplaced.getWidth(), 30);
    EXPECT_EQ(unplaced.getHeight(), 30);
}

TEST(DisplayFormat, NamesTheWrapperFormat)
{
    const std::pair<juce::AudioProcessor::WrapperType, const char*> cases[] = {
        { juce::AudioProcessor::wrapperType_VST, "VST" },      { juce::AudioProcessor::wrapperType_VST3, "VST3" },
        { juce::AudioProcessor::wrapperType_AudioUnit, "AU" }, { juce::AudioProcessor::wrapperType_AudioUnitv3, "AU3" },
        { juce::AudioProcessor::wrapperType_AAX, "AAX" },      { juce::AudioProcessor::wrapperType_Standalone, "" },
        { juce::AudioProcessor::wrapperType_Undefined, "" },   { juce::AudioProcessor::wrapperType_LV2, "" },
    };
    // Standalone, Undefined and LV2 all give an empty name.
    for (const auto& [type, name] : cases)
        EXPECT_EQ(CvDisplay(type).formatName, name);
}

TEST_F(DisplayTest, DistanceSwitchesToTheLargerUnitWithinAThousandthBelowIt)
{
    struct Case
    {
        bool imperial;
        float distance;
        const char* number;
        const char* unit;
    };
    // A distance within a thousandth of a mile or a kilometre switches to that unit, so 5279.9995
    // ft reads "1.0 miles" while 5279 ft stays "5279 feet". Metres keep one decimal (27.432 gives
    // "27.4") while feet are whole.
    const Case cases[] = {
        { true, 5280.0f, "1.0", "miles" },    { true, 5279.9995f, "1.0", "miles" },
        { true, 5279.0f, "5279", "feet" },    { true, 90.0f, "90", "feet" },
        { true, 26400.0f, "5.0", "miles" },   { true, 0.0f, "0", "feet" },
        { false, 999.5f, "999.5", "meters" }, { false, 1000.0f, "1.0", "km" },
        { false, 152.4f, "152.4", "meters" }, { false, 999.9995f, "1.0", "km" },
        { false, 27.432f, "27.4", "meters" },
    };

    for (const auto& c : cases)
    {
        display.setImperial(c.imperial);
        display.setDistance(c.distance);
        EXPECT_EQ(display.distanceText(), c.number) << c.distance;
        EXPECT_EQ(display.distanceUnitText(), c.unit) << c.distance;
    }
}

TEST_F(DisplayTest, OutputLevelAddsTheDistanceLawBeyondOneMetreToTheGain)
{
    struct Case
    {
        bool imperial;
        float distance, distanceAtt, gain;
        const char* text;
    };
    // The cases agree with distanceAtt dB lost per doubling of distance beyond 1 m: 100 m is 6.64
    // doublings, and 6 × 6.64 ≈ 39.9. Feet are converted first, so 328.08 ft equals 100 m. Gain
    // -100.4 shows no decimal, yet -99.96 still shows one and reads "-100.0".
    const Case cases[] = {
        { false, 100.0f, 6.0f, 0.0f, "-39.9" },      { false, 1.0f, 18.0f, 0.0f, "0.0" },
        { false, 0.5f, 18.0f, -3.0f, "-3.0" },       { true, 3.28f, 18.0f, 2.5f, "2.5" },
        { true, 328.0839895f, 6.0f, 0.0f, "-39.9" }, { false, 2.0f, 6.0206f, 0.0f, "-6.0" },
        { false, 1.0f, 0.0f, -100.4f, "-100" },      { false, 1.0f, 0.0f, -99.96f, "-100.0" },
    };

    for (const auto& c : cases)
    {
        display.setImperial(c.imperial);
        display.setDistance(c.distance);
        display.setDistanceAtt(c.distanceAtt);
        display.setGain(c.gain);
        EXPECT_EQ(display.outputLevelText(), c.text) << c.distance << " " << c.distanceAtt << " " << c.gain;
    }
}

TEST_F(DisplayTest, UpdateNoticeIsAddedOnceAndNeverRemoved)
{
    display.setUpdateAvailable(false);
    EXPECT_TRUE(display.messageList.isEmpty());

    // Repeating true adds no second notice, and false afterwards removes nothing.
    display.setUpdateAvailable(true);
    display.setUpdateAvailable(true);
    display.setUpdateAvailable(false);
    ASSERT_EQ(display.messageList.size(), 1);
    EXPECT_EQ(display.messageList[0], "Update available at www.corvath.com");
    EXPECT_TRUE(display.updateNoticeAdded);
}

TEST_F(DisplayTest, NoticeShowsForSixTicksAndTheNextComesEveryEighthTick)
{
    display.stopTimer(); // the test drives the ticks
    display.setUpdateAvailable(true);
    display.messageList.add("second notice");

    struct Step
    {
        int tickCount;
        int noticeIndex;
        bool drawn;
    };
    // State before each tick, for two full cycles and the start of a third.
    const Step steps[] = {
        { 0, 0, true },  { 1, 0, true },  { 2, 0, true },  { 3, 0, true },  { 4, 0, true }, { 5, 0, true },
        { 6, 0, false }, { 7, 0, false }, { 0, 1, true },  { 1, 1, true },  { 2, 1, true }, { 3, 1, true },
        { 4, 1, true },  { 5, 1, true },  { 6, 1, false }, { 7, 1, false }, { 0, 0, true },
    };

    for (const auto& step : steps)
    {
        EXPECT_EQ(display.tickCount, step.tickCount);
        EXPECT_EQ(display.noticeIndex, step.noticeIndex);
        EXPECT_EQ(noticeDrawn(), step.drawn) << step.tickCount << "/" << step.noticeIndex;
        display.timerCallback();
    }
}

TEST_F(DisplayTest, WithoutNoticesTheCycleRunsAndNothingIsDrawn)
{
    display.stopTimer();
    // With an empty list, 16 ticks are two full cycles and end back at 0, with noticeIndex left at
    // 0.
    for (int tick = 0; tick < 16; ++tick)
    {
        EXPECT_FALSE(noticeDrawn());
        display.timerCallback();
    }
    EXPECT_EQ(display.tickCount, 0);
    EXPECT_EQ(display.noticeIndex, 0);

    // An index past the list's end draws nothing rather than reading out of range.
    display.noticeIndex = 5; // outside the list: nothing drawn
    display.messageList.add("only");
    EXPECT_FALSE(noticeDrawn());
}

TEST_F(DisplayTest, NoticeLineLinksToThePurchasesPageOnlyWhenThereIsANotice)
{
    guitest::BrowserStandIn browser;
    const auto cursorAt = [this](float x, float y) {
        display.mouseMove(guitest::mouseAt(display, { x, y }));
        return display.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::PointingHandCursor);
    };

    EXPECT_FALSE(cursorAt(400, 10));
    display.mouseDown(guitest::mouseAt(display, { 400, 10 }));
    EXPECT_EQ(browser.openedAddresses(), "");

    display.setUpdateAvailable(true);
    // The hot zone runs from x 300 to 650 and from y 1 to 21, edges included. Points less than
    // half a pixel outside it, 299.6 and 21.4, still count as inside.
    const std::pair<juce::Point<float>, bool> zone[] = {
        { { 300, 1 }, true },   { { 650, 21 }, true },    { { 475, 10 }, true },
        { { 299, 10 }, false }, { { 651, 10 }, false },   { { 400, 0 }, false },
        { { 400, 22 }, false }, { { 400, 21.4f }, true }, { { 299.6f, 10 }, true },
    };
    for (const auto& [point, inside] : zone)
        EXPECT_EQ(cursorAt(point.x, point.y), inside) << point.x << "," << point.y;

    display.mouseDown(guitest::mouseAt(display, { 10, 10 }));
    EXPECT_EQ(browser.openedAddresses(), "");
    display.mouseDown(guitest::mouseAt(display, { 400, 10 }));
    EXPECT_EQ(browser.openedAddresses(), "https://www.corvath.com/mypurchases");
}

TEST_F(DisplayTest, PaintsTheValuesTheEditorGave)
{
    // The distance number is the largest text; its box changes when the value does.
    const juce::Rectangle<int> distanceBox(610 - 335, 40, 155, 20);
    const auto pixelsIn = [](const juce::Image& image, juce::Rectangle<int> box) {
        int drawn = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                drawn += image.getPixelAt(x, y).isTransparent() ? 0 : 1;
        return drawn;
    };

    display.setDistance(90.0f);
    const auto short_ = guitest::render(display);
    display.setDistance(5279.0f);
    const auto long_ = guitest::render(display);

    EXPECT_GT(pixelsIn(short_, distanceBox), 50);
    EXPECT_GT(pixelsIn(long_, distanceBox), pixelsIn(short_, distanceBox));
    // The version under the help button's row and the format name are drawn.
    EXPECT_GT(pixelsIn(short_, { 263, 6, 65, 20 }), 10);
    EXPECT_GT(pixelsIn(short_, { 122, 33, 70, 20 }), 10);
    // No background of its own.
    EXPECT_TRUE(short_.getPixelAt(150, 150).isTransparent());
}
} // namespace
