/*
 * Drives CvKnob straight through its mouse and wheel handlers and checks, through a delegate that
 * logs every callback, how drags, wheel steps, Alt-clicks and double-clicks move the value and
 * wrap their changes in begin and end touches. Drag and wheel steps are scaled from pixels and
 * wheel deltas, then clamped or wrapped by rangeMode, and setValue applies the same range rule
 * without reporting. Wheel and reset gestures end on the knob's 100 ms timer, so those tests pump
 * the message loop until the end report arrives. The painting tests render the knob and compare it
 * with pointer art composed by hand at the angle the value maps to.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "BinaryData.h"
#include "GuiTestSupport.h"
#include "gui/CvKnob.h"

using guitest::mouseAt;
using guitest::wheel;

namespace
{
// Records every delegate call, with the value for changes.
struct RecordingDelegate : CvKnobDelegate
{
    // One entry per callback, in arrival order; change entries carry the value to six decimals, so
    // a test can compare a whole sequence as strings.
    std::vector<juce::String> calls;

    void cvKnobChanged(CvKnob* knob) override { calls.push_back("changed " + juce::String(knob->value, 6)); }
    void cvKnobDefault(CvKnob*) override { calls.push_back("default"); }
    void cvKnobBeginTouch(CvKnob*) override { calls.push_back("begin"); }
    void cvKnobEndTouch(CvKnob*) override { calls.push_back("end"); }

    // Returns the log and leaves it empty, so each check sees only the calls made since the
    // previous take.
    std::vector<juce::String> take() { return std::exchange(calls, {}); }

    // Waits for the gesture timer's report.
    std::vector<juce::String> takeAfterTimer()
    {
        // pumpUntil runs the message loop so the knob's timer can fire; on a timeout the
        // expectation fails, but whatever was logged is still returned.
        EXPECT_TRUE(guitest::pumpUntil([this] { return !calls.empty(); }));
        return take();
    }
};

using Calls = std::vector<juce::String>;

struct KnobTest : ::testing::Test
{
    KnobTest()
    {
        // The 152-pixel square holds every press, drag and wheel point used below, and the
        // delegate logs all callbacks.
        knob.setBounds(0, 0, 152, 152);
        knob.delegate = &recorder;
    }

    // Each helper builds a synthetic event at a local position and calls the handler directly, so
    // no window or real mouse is involved.
    void press(juce::Point<float> at, juce::ModifierKeys mods = {}) { knob.mouseDown(mouseAt(knob, at, mods)); }
    void drag(juce::Point<float> to, juce::ModifierKeys mods = {}) { knob.mouseDrag(mouseAt(knob, to, mods)); }
    void release(juce::Point<float> at) { knob.mouseUp(mouseAt(knob, at)); }
    void turnWheel(float deltaY, juce::ModifierKeys mods = {})
    {
        // Wheel events always land at one fixed point; only the deltas and modifiers affect the
        // knob.
        knob.mouseWheelMove(mouseAt(knob, { 70, 70 }, mods), wheel(deltaY));
    }

    CvKnob knob;
    RecordingDelegate recorder;
};

TEST_F(KnobTest, StartsWithItsDefaults)
{
    // A default-constructed knob rather than the fixture's, so the fixture's bounds and delegate
    // can't hide the defaults.
    CvKnob fresh;
    EXPECT_EQ(fresh.getWidth(), 30);
    EXPECT_EQ(fresh.getHeight(), 30);
    EXPECT_DOUBLE_EQ(fresh.value, 0.4);
    EXPECT_EQ(fresh.knobSize, 1.0);
    EXPECT_TRUE(fresh.showPointer);
    EXPECT_FALSE(fresh.dragging);
    EXPECT_EQ(fresh.rangeMode, 0);
    EXPECT_EQ(fresh.knobColour, 1);
    EXPECT_EQ(fresh.delegate, nullptr);
}

TEST_F(KnobTest, DragAddsRightAndUpAndFineModifiersDivideBy4000)
{
    struct Case
    {
        float dx, dy;
        juce::ModifierKeys mods;
        double expectedChange;
    };
    // A step of (dx, dy) changes the value by (dx - dy) / 200, or by / 4000 with Shift, Ctrl or
    // Command held. For example (7, -3) gives 10 / 200 = 0.05, so 0.5 becomes 0.55.
    const Case cases[] = {
        { 10, 10, {}, 0.0 },         // right and down cancel
        { 7, -3, {}, 10.0 / 200.0 }, // right and up add
        { -4, 0, {}, -4.0 / 200.0 },
        { 0, 6, {}, -6.0 / 200.0 },
        { 7, -3, guitest::shiftKey, 10.0 / 4000.0 },
        { 7, -3, guitest::ctrlKey, 10.0 / 4000.0 },
        { 7, -3, guitest::commandKey, 10.0 / 4000.0 },
        { 7, -3, guitest::altKey, 10.0 / 200.0 }, // Alt does not make a drag fine
    };

    for (const auto& c : cases)
    {
        // setValue resets the start on each round and each press is released, so no case leaves a
        // drag open for the next one.
        knob.setValue(0.5);
        press({ 50, 50 });
        drag({ 50 + c.dx, 50 + c.dy }, c.mods);
        EXPECT_NEAR(knob.value, 0.5 + c.expectedChange, 1e-12) << c.dx << "," << c.dy;
        release({ 50 + c.dx, 50 + c.dy });
    }
}

TEST_F(KnobTest, DragGestureReportsBeginEveryStepAndEnd)
{
    knob.setValue(0.5);
    press({ 40, 40 });
    drag({ 42, 40 });
    drag({ 42, 40 }); // a step of zero still reports
    drag({ 44, 39 });
    release({ 44, 39 });

    // Steps are measured from the previous drag point, not from the press. (42,40) to (42,40) is a
    // zero step, then (44,39) adds (2 + 1) / 200 = 0.015, giving 0.525.
    EXPECT_EQ(recorder.take(), (Calls { "begin", "changed 0.510000", "changed 0.510000", "changed 0.525000", "end" }));
    EXPECT_FALSE(knob.dragging);

    // Without a press nothing moves; a release without a drag gesture reports nothing.
    drag({ 100, 0 });
    release({ 100, 0 });
    EXPECT_TRUE(recorder.take().empty());
    // The stray drag and release left the value where the gesture put it.
    EXPECT_DOUBLE_EQ(knob.value, 0.525);
}

TEST_F(KnobTest, RangeModesClampOrWrap)
{
    struct Case
    {
        long long mode;
        double start;
        int pixels; // dragged to the right
        double expected;
    };
    // Mode 0 clamps to [0, 1]. Mode 1 clamps only at 0, so 0.95 + 20 / 200 stays at 1.05. Mode 2
    // and mode 7 wrap, so 0.95 + 14 / 200 = 1.02 becomes 0.02, and 0.0 - 20 / 200 becomes 0.9.
    const Case cases[] = {
        { 0, 0.95, 20, 1.0 },  { 0, 0.05, -20, 0.0 }, { 1, 0.95, 20, 1.05 }, { 1, 0.05, -20, 0.0 },
        { 2, 0.95, 14, 0.02 }, { 2, 0.0, -20, 0.9 },  { 7, 0.95, 14, 0.02 },
    };

    for (const auto& c : cases)
    {
        knob.rangeMode = c.mode;
        // Assigned directly rather than through setValue, so the start value is exact whatever the
        // mode.
        knob.value = c.start;
        press({ 50, 50 });
        drag({ 50.0f + c.pixels, 50 });
        release({ 50.0f + c.pixels, 50 });
        EXPECT_NEAR(knob.value, c.expected, 1e-12) << "mode " << c.mode << " from " << c.start;
    }

    // The owner's setValue follows the same rule; exactly 1.0 survives wrapping.
    recorder.take();
    knob.rangeMode = 2;
    knob.setValue(1.0);
    // Wrapping keeps exactly 1.0 instead of mapping it to 0.0.
    EXPECT_EQ(knob.value, 1.0);
    knob.setValue(-0.1);
    EXPECT_NEAR(knob.value, 0.9, 1e-12);
    knob.rangeMode = 0;
    // In mode 0, setValue clamps too: 3.0 becomes 1.0.
    knob.setValue(3.0);
    EXPECT_EQ(knob.value, 1.0);
    EXPECT_TRUE(recorder.take().empty()) << "setValue must not report";
}

TEST_F(KnobTest, WheelEventsFormOneGestureEndingAfter100Milliseconds)
{
    knob.setValue(0.5);
    turnWheel(0.2f);
    turnWheel(0.2f);
    turnWheel(-0.1f, guitest::shiftKey);

    // A plain wheel step adds deltaY / 10 and a Shift step adds deltaY / 200, divided in float as
    // the knob does: 0.5 + 0.02 + 0.02 - 0.0005 = 0.5395. EXPECT_EQ holds only because the same
    // float divisions are repeated here.
    const double expected = 0.5 + double(0.2f / 10.0f) + double(0.2f / 10.0f) + double(-0.1f / 200.0f);
    EXPECT_EQ(knob.value, expected);

    auto calls = recorder.take();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "begin");
    // Only the first event opens the gesture; each later event inside the timer window adds just a
    // change report.
    EXPECT_TRUE(calls[1].startsWith("changed") && calls[2].startsWith("changed") && calls[3].startsWith("changed"));
    EXPECT_TRUE(knob.isTimerRunning());
    // The gesture ends once 100 ms pass without another wheel event.
    EXPECT_EQ(knob.getTimerInterval(), 100);

    EXPECT_EQ(recorder.takeAfterTimer(), Calls { "end" });
    EXPECT_FALSE(knob.isTimerRunning());

    // The next event opens a new gesture.
    turnWheel(0.1f);
    EXPECT_EQ(recorder.take().front(), "begin");
}

TEST_F(KnobTest, WheelWithoutVerticalMovementStillOpensAGesture)
{
    // Only a horizontal delta: the knob still opens a timed gesture but reports no change, and its
    // value stays at 0.4.
    knob.mouseWheelMove(mouseAt(knob, { 5, 5 }), wheel(0.0f, 0.7f));
    EXPECT_EQ(recorder.take(), Calls { "begin" });
    EXPECT_DOUBLE_EQ(knob.value, 0.4);
    EXPECT_EQ(recorder.takeAfterTimer(), Calls { "end" });
}

TEST_F(KnobTest, WheelDuringADragIsIgnored)
{
    press({ 10, 10 });
    // While a drag is open, the wheel neither moves the value nor starts the timer, so the press
    // and release alone produce the calls.
    turnWheel(1.0f);
    release({ 10, 10 });
    EXPECT_EQ(recorder.take(), (Calls { "begin", "end" }));
    EXPECT_DOUBLE_EQ(knob.value, 0.4);
    EXPECT_FALSE(knob.isTimerRunning());
}

TEST_F(KnobTest, AltClickAsksForTheDefaultInATimedGesture)
{
    // Alt alone opens a timed gesture and asks the delegate for the default; the knob leaves its
    // own value to the owner.
    press({ 10, 10 }, guitest::altKey);
    EXPECT_EQ(recorder.take(), (Calls { "begin", "default" }));
    EXPECT_DOUBLE_EQ(knob.value, 0.4) << "the owner sets the default, not the knob";

    // The press opened no drag, so dragging and releasing change nothing.
    drag({ 90, 10 });
    release({ 90, 10 });
    EXPECT_TRUE(recorder.take().empty());

    // A second reset and a wheel step inside the gesture extend it.
    press({ 10, 10 }, guitest::altKey);
    // Inside the open timed gesture no second begin is sent: the two calls are the default request
    // and the wheel change, and a single end follows.
    turnWheel(0.1f);
    EXPECT_EQ(recorder.take().size(), 2u);
    EXPECT_EQ(recorder.takeAfterTimer(), Calls { "end" });
}

TEST_F(KnobTest, DoubleClickResetsAfterTheSecondClicksOwnGesture)
{
    // Each click of the pair is a plain press and release, so each forms a zero-length drag
    // gesture of its own; the click count is 2 on the second one.
    for (int click = 1; click <= 2; ++click)
    {
        knob.mouseDown(mouseAt(knob, { 20, 20 }, {}, click));
        knob.mouseUp(mouseAt(knob, { 20, 20 }, {}, click));
    }
    knob.mouseDoubleClick(mouseAt(knob, { 20, 20 }, {}, 2));

    // The double-click then opens a timed reset gesture, and its end arrives only after the timer
    // fires.
    EXPECT_EQ(recorder.take(), (Calls { "begin", "end", "begin", "end", "begin", "default" }));
    EXPECT_EQ(recorder.takeAfterTimer(), Calls { "end" });
}

TEST_F(KnobTest, PressModifiersDecideBetweenNothingDragAndReset)
{
    struct Case
    {
        juce::ModifierKeys mods;
        bool dragStarts;
        Calls calls;
    };
    // Ctrl with Command blocks both drag and reset unless Shift is also held. Alt with Shift drags
    // instead of resetting. Alt alone resets.
    const Case cases[] = {
        { guitest::commandKey.withFlags(juce::ModifierKeys::ctrlModifier), false, {} },
        { juce::ModifierKeys(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::commandModifier
                             | juce::ModifierKeys::shiftModifier),
          true,
          { "begin" } },
        { juce::ModifierKeys(juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), true, { "begin" } },
        { juce::ModifierKeys(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::commandModifier
                             | juce::ModifierKeys::altModifier),
          false,
          {} },
        { guitest::altKey, false, { "begin", "default" } },
    };

    for (const auto& c : cases)
    {
        // A fresh knob per case, so no drag or timer state carries over from the previous press.
        CvKnob fresh;
        RecordingDelegate calls;
        fresh.delegate = &calls;
        fresh.mouseDown(mouseAt(fresh, { 5, 5 }, c.mods));
        EXPECT_EQ(fresh.dragging, c.dragStarts) << c.mods.getRawFlags();
        EXPECT_EQ(calls.take(), c.calls) << c.mods.getRawFlags();
        fresh.delegate = nullptr; // the pending gesture end has nobody to tell
    }
}

TEST_F(KnobTest, PlainPressInsideATimedGestureOpensASecondGesture)
{
    turnWheel(0.1f);
    press({ 30, 30 });
    // The timed gesture ends while the drag is open.
    EXPECT_TRUE(guitest::pumpUntil([this] { return recorder.calls.size() == 4; }));
    release({ 30, 30 });
    // The wheel's 0.1 adds 0.01 to 0.4. The log reads: wheel begin, change, drag begin, timer end,
    // then the release's end.
    EXPECT_EQ(recorder.take(), (Calls { "begin", "changed 0.410000", "begin", "end", "end" }));

    // A second press while dragging is ignored.
    press({ 30, 30 });
    press({ 60, 60 });
    // Only the first press reports; the second leaves the open drag as it is.
    EXPECT_EQ(recorder.take(), Calls { "begin" });
}

TEST_F(KnobTest, WithoutDelegateResetsDoNothingButDragsAndWheelStillMove)
{
    knob.delegate = nullptr;
    press({ 10, 10 }, guitest::altKey);
    // With no delegate, neither the Alt press nor the double-click below starts a timed gesture.
    EXPECT_FALSE(knob.isTimerRunning());
    knob.mouseDoubleClick(mouseAt(knob, { 10, 10 }, {}, 2));
    EXPECT_FALSE(knob.isTimerRunning());

    press({ 10, 10 });
    drag({ 30, 10 });
    release({ 30, 10 });
    // 20 px to the right adds 20 / 200 = 0.1 to 0.4.
    EXPECT_NEAR(knob.value, 0.5, 1e-12);

    turnWheel(1.0f);
    // The wheel adds 1.0f / 10.0f, a float quotient, hence the looser tolerance.
    EXPECT_NEAR(knob.value, 0.6, 1e-7);
    EXPECT_TRUE(recorder.take().empty());
}

TEST(KnobPaint, UnsupportedColourIsABrokenContract)
{
    struct Case
    {
        double size;
        long long colour;
        const char* message;
    };
    // Sizes 0.5 and 0.75 fail with the same message, which differs from size 1.0's, so both
    // non-1.0 sizes share one drawing path. Each path throws on the colours it can't draw.
    const Case cases[] = {
        { 1.0, 3, "Unreachable code violation(CvKnob@41): invalid color" },
        { 1.0, 0, "Unreachable code violation(CvKnob@41): invalid color" },
        { 0.5, 2, "Unreachable code violation(CvKnob@69): invalid color" },
        { 0.75, 4, "Unreachable code violation(CvKnob@69): invalid color" },
    };

    for (const auto& c : cases)
    {
        CvKnob knob;
        knob.setBounds(0, 0, 152, 152);
        knob.knobSize = c.size;
        knob.knobColour = c.colour;
        juce::Image image(juce::Image::ARGB, 152, 152, true);
        juce::Graphics g(image);

        try
        {
            // paint is expected to throw std::runtime_error; reaching the next line means it drew
            // instead.
            knob.paint(g);
            ADD_FAILURE() << "no contract failure for colour " << c.colour;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), c.message);
        }
    }

    // The supported colours paint.
    for (long long colour : { 1LL, 3LL })
    {
        // At size 0.5, colours 1 and 3 draw without throwing; the image matches the small art's 70
        // pixels.
        CvKnob knob;
        knob.knobSize = 0.5;
        knob.knobColour = colour;
        juce::Image image(juce::Image::ARGB, 70, 70, true);
        juce::Graphics g(image);
        EXPECT_NO_THROW(knob.paint(g));
    }
}
} // namespace

namespace
{
// Geometry of one art set: the side the knob is drawn at, the pointer resource, the pointer
// image's anchor point in its own pixels, and the centre and radius of the circle that point
// follows.
struct Art
{
    double knobSize;
    int side;
    const char* pointerName;
    float anchor; // the pointer image point that orbits
    juce::Point<float> centre;
    float radius;
};

// For the large art at angle 0, the anchor sits at (70, 71 - 37) = (70, 34), so the half-size
// pointer is drawn from (70 - 11, 34 - 11) = (59, 23).
const Art largeArt { 1.0, 152, "knob_large_pointer_png", 22.0f, { 70.0f, 71.0f }, 37.0f };
const Art smallArt { 0.5, 70, "knob_small_pointer_1_png", 11.0f, { 35.0f, 35.0f }, 9.5f };

juce::Image namedImage(const char* name)
{
    int size = 0;
    // getNamedResource fills in size, and ImageCache decodes those bytes into an image and caches
    // it.
    const char* data = BinaryData::getNamedResource(name, size);
    return juce::ImageCache::getFromMemory(data, size);
}

juce::Image paintKnob(const Art& art, double value, bool pointer, long long rangeMode = 0)
{
    CvKnob knob;
    knob.setBounds(0, 0, art.side, art.side);
    knob.knobSize = art.knobSize;
    knob.rangeMode = rangeMode;
    knob.showPointer = pointer;
    // rangeMode is set before setValue because setValue clamps or wraps by the mode in force.
    knob.setValue(value);
    return guitest::render(knob);
}

// The body, with the pointer drawn upright at half size so that its anchor sits on the orbit at
// the angle, clockwise from the top.
juce::Image expectedKnob(const Art& art, double value, double angle, long long rangeMode = 0)
{
    auto image = paintKnob(art, value, false, rangeMode);
    juce::Graphics g(image);
    // Angle 0 points up and positive angles turn clockwise because y grows downward: sin gives the
    // x offset and -cos the y offset.
    const auto anchorAt =
        art.centre + juce::Point<float>(art.radius * float(std::sin(angle)), -art.radius * float(std::cos(angle)));
    // The pointer is scaled by 0.5 and then shifted by the half-size anchor, so its anchor point
    // lands exactly on anchorAt.
    g.drawImageTransformed(
        namedImage(art.pointerName),
        juce::AffineTransform::scale(0.5f).translated(anchorAt - juce::Point<float>(art.anchor, art.anchor) * 0.5f));
    return image;
}

TEST(KnobPaint, PointerOrbitsUprightAtTheValuesAngle)
{
    constexpr double degrees = juce::MathConstants<double>::pi / 180.0;
    struct Case
    {
        long long rangeMode;
        double value;
        double angle;
    };
    // In modes 0 and 5 the value spans 237.6 degrees centred on the top, angle = (value - 0.5) *
    // 237.6, so 0.25 gives -59.4 and 1.0 gives 118.8. In mode 2 it spans a full turn, so 0.75
    // gives 90 and 0.0 gives -180.
    const Case cases[] = {
        { 0, 0.5, 0.0 },
        { 0, 0.0, -118.8 * degrees },
        { 0, 1.0, 118.8 * degrees },
        { 0, 0.25, -59.4 * degrees },
        { 1, 0.5, 0.0 },
        { 2, 0.5, 0.0 },
        { 2, 0.75, 90.0 * degrees },
        { 2, 0.0, -180.0 * degrees },
        { 5, 0.75, 59.4 * degrees },
    };

    for (const auto* art : { &largeArt, &smallArt })
        for (const auto& c : cases)
        {
            const auto expected = expectedKnob(*art, c.value, c.angle, c.rangeMode);
            // This first proves that the pointer changes the picture, so the match below can't
            // pass on a render without the pointer.
            ASSERT_GT(guitest::largestDifference(expected, paintKnob(*art, c.value, false, c.rangeMode)), 64)
                << "the pointer must show";
            EXPECT_LE(guitest::largestDifference(paintKnob(*art, c.value, true, c.rangeMode), expected), 2)
                << art->side << " mode " << c.rangeMode << " value " << c.value;
        }
}

TEST(KnobPaint, BodyTurnsWithTheValueWithinItsSymmetryStep)
{
    // Values whose angles differ by one step of the art's symmetry draw the same body.
    for (const auto* art : { &largeArt, &smallArt })
    {
        const double step = art == &largeArt ? 1.0 / 18.0 : 1.0 / 9.0; // of a turn
        // The full value range covers 237.6 / 360 = 0.66 of a turn, so dividing a fraction of a
        // turn by 0.66 gives a value step. For the large art, 1/18 / 0.66 ≈ 0.084.
        const double valueStep = step / 0.66;
        const auto body = paintKnob(*art, 0.3, false);

        EXPECT_LE(guitest::largestDifference(body, paintKnob(*art, 0.3 + valueStep, false)), 1) << art->side;
        // Half a step must change the body, which shows that the match above comes from the art's
        // symmetry and not from a body that never turns.
        EXPECT_GT(guitest::largestDifference(body, paintKnob(*art, 0.3 + valueStep / 2, false)), 16) << art->side;

        // The body fills a square of half the art's size from the top-left corner.
        const int drawnSide = art == &largeArt ? 151 : 70;
        // A 4-pixel box at the centre of the drawn square must hold paint, and the strips beyond
        // the square to the right and below must stay empty.
        EXPECT_TRUE(guitest::anythingDrawnIn(body, { drawnSide / 2 - 2, drawnSide / 2 - 2, 4, 4 }));
        EXPECT_FALSE(guitest::anythingDrawnIn(body, { drawnSide + 1, 0, art->side, art->side }));
        EXPECT_FALSE(guitest::anythingDrawnIn(body, { 0, drawnSide + 1, art->side, art->side }));
    }
}

TEST(KnobPaint, SmallArtPicksThePointerByColour)
{
    CvKnob knob;
    knob.setBounds(0, 0, 70, 70);
    knob.knobSize = 0.5;
    knob.setValue(0.5);
    const auto colourOne = guitest::render(knob);
    knob.knobColour = 3;
    const auto colourThree = guitest::render(knob);

    // Colour 3 must draw differently from colour 1 and must match the body with the colour-3
    // pointer pasted on by hand.
    EXPECT_GT(guitest::largestDifference(colourOne, colourThree), 16);
    EXPECT_LE(guitest::largestDifference(colourThree,
                                         [] {
                                             auto image = paintKnob(smallArt, 0.5, false);
                                             juce::Graphics g(image);
                                             // At value 0.5 the anchor lies at (35, 35 - 9.5) =
                                             // (35, 25.5); subtracting the half-size anchor 5.5
                                             // gives the offsets below.
                                             g.drawImageTransformed(namedImage("knob_small_pointer_3_png"),
                                                                    juce::AffineTransform::scale(0.5f).translated(
                                                                        35.0f - 5.5f, 25.5f - 5.5f));
                                             return image;
                                         }()),
              2);
}
} // namespace
