/*
 * Checks CvSwitch, a two-state control that starts on. Each press toggles it, a wheel step sets it
 * by direction, and every user change is reported once to its single listener, while the owner's
 * setOn reports nothing. The paint test renders both states and checks where the thumb lands.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GuiTestSupport.h"
#include "gui/CvSwitch.h"

namespace
{
struct RecordingListener : CvSwitchListener
{
    std::vector<bool> statesSeen;
    void cvSwitchChanged(CvSwitch* sender) override { statesSeen.push_back(sender->on); }
};

TEST(Switch, StartsOnWithoutListener)
{
    CvSwitch sw;
    EXPECT_TRUE(sw.on);
    EXPECT_EQ(sw.listener, nullptr);
    EXPECT_EQ(sw.getWidth(), 60);
    EXPECT_EQ(sw.getHeight(), 40);
}

TEST(Switch, EveryPressTogglesAndReportsTheNewStateOnce)
{
    CvSwitch sw;
    RecordingListener listener;
    sw.listener = &listener;

    // A press toggles regardless of Alt or the right button, so three presses starting from on
    // give off, on, off.
    for (const auto& mods :
         { guitest::noKeys, guitest::altKey, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier) })
    {
        sw.mouseDown(guitest::mouseAt(sw, { 10, 10 }, mods));
        sw.mouseUp(guitest::mouseAt(sw, { 10, 10 }, mods));
    }

    EXPECT_EQ(listener.statesSeen, (std::vector<bool> { false, true, false }));
}

TEST(Switch, WheelSetsTheStateByDirectionAndAlwaysReports)
{
    struct Case
    {
        bool before;
        float deltaY;
        bool after;
    };
    // A negative deltaY turns the switch on and a positive one turns it off; zero keeps the state,
    // yet every case still reports exactly once.
    const Case cases[] = {
        { false, -0.3f, true }, { true, -0.3f, true }, { true, 0.3f, false },
        { false, 0.3f, false }, { true, 0.0f, true },  { false, 0.0f, false },
    };

    for (const auto& c : cases)
    {
        CvSwitch sw;
        RecordingListener listener;
        sw.listener = &listener;
        sw.setOn(c.before);
        sw.mouseWheelMove(guitest::mouseAt(sw, { 5, 5 }), guitest::wheel(c.deltaY, 1.0f));
        EXPECT_EQ(sw.on, c.after) << c.before << " " << c.deltaY;
        EXPECT_EQ(listener.statesSeen, std::vector<bool> { c.after }) << c.before << " " << c.deltaY;
    }
}

TEST(Switch, OwnerSettingAndInputWithoutListenerReportNothing)
{
    CvSwitch sw;
    RecordingListener listener;
    sw.listener = &listener;
    sw.setOn(false);
    sw.setOn(true);
    EXPECT_TRUE(listener.statesSeen.empty());

    sw.listener = nullptr;
    sw.mouseDown(guitest::mouseAt(sw, { 1, 1 }));
    // With no listener, the press still toggles the switch from on to off.
    EXPECT_FALSE(sw.on);
}
} // namespace

namespace
{
TEST(SwitchPaint, ThumbSitsRightWhenOnAndLeftWhenOff)
{
    CvSwitch sw;
    sw.setBounds(0, 0, 60, 40);
    sw.setOn(true);
    const auto on = guitest::render(sw);
    sw.setOn(false);
    const auto off = guitest::render(sw);

    // The track spans x 5 to 35; only the thumb reaches beyond it, on the side of the state.
    EXPECT_TRUE(guitest::anythingDrawnIn(on, { 36, 0, 4, 20 }));
    // The strips at x 36 to 39 and x 0 to 4 in the top half tell the two thumb positions apart.
    EXPECT_FALSE(guitest::anythingDrawnIn(on, { 0, 0, 5, 20 }));
    EXPECT_TRUE(guitest::anythingDrawnIn(off, { 0, 0, 5, 20 }));
    EXPECT_FALSE(guitest::anythingDrawnIn(off, { 36, 0, 4, 20 }));

    // Nothing right of the thumb or below it.
    for (const auto* image : { &on, &off })
    {
        EXPECT_FALSE(guitest::anythingDrawnIn(*image, { 40, 0, 20, 40 }));
        EXPECT_FALSE(guitest::anythingDrawnIn(*image, { 0, 20, 60, 20 }));
    }
}
} // namespace
