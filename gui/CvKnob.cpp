/*
 * Turns mouse drags, wheel steps, double-clicks and Alt-clicks into changes of one value, keeps
 * that value in range by rangeMode, and paints a body image and a pointer image rotated to match.
 * mouseDown and mouseUp bracket a drag and begin and end the delegate's gesture there. Wheel and
 * reset gestures have no closing event, so they start the 100 ms timer and timerCallback ends
 * them. A further event inside that window stops and restarts the timer rather than beginning a
 * new gesture.
 */
#include "CvKnob.h"

#include <cmath>

#include "BinaryData.h"
#include "audio/dsp/Contract.h"

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr int gestureTimeoutMs = 100;

// The body art is symmetric under these rotations, so it only ever turns by less than one step.
constexpr double largeBodyStep = twoPi / 18.0;
constexpr double smallBodyStep = twoPi / 9.0;

// Reduces the angle into [0, step): with a step of 0.698, a ninth of a turn, 1.0 gives 0.302 and
// -0.3 gives 0.398.
float bodyPhase(double angle, double step)
{
    return static_cast<float>(angle - step * std::floor(angle / step));
}

juce::Image loadImage(const char* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

// Any of Shift, Ctrl or Command selects fine steps: a drag moves 1/4000 per pixel instead of
// 1/200, and a wheel delta is divided by 200 instead of 10.
bool anyFineModifier(const juce::ModifierKeys& mods)
{
    return mods.isShiftDown() || mods.isCtrlDown() || mods.isCommandDown();
}
} // namespace

CvKnob::CvKnob()
{
    setSize(30, 30);
}

CvKnob::~CvKnob() = default;

void CvKnob::setValue(double newValue)
{
    value = newValue;
    applyRangeRule();
    repaint();
}

void CvKnob::applyRangeRule()
{
    switch (rangeMode)
    {
        case 0: value = juce::jlimit(0.0, 1.0, value); break;
        // Values above 1 are kept, so the pointer can turn past its usual end.
        case 1: value = std::max(0.0, value); break;
        // For example 1.3 becomes 0.3, and -0.2 becomes 0.8 because floor(-0.2) is -1.
        default:
            // Wrap around; exactly 1.0 stays 1.0 so a full turn can still show its end.
            if (value > 1.0 || value < 0.0)
                value -= std::floor(value);
            break;
    }
}

void CvKnob::resetGesture()
{
    // The knob's value is never changed here; only the delegate's cvKnobDefault can act on a
    // reset.
    if (delegate == nullptr)
        return;

    // A reset inside an open timed gesture extends it instead of opening a second one.
    if (isTimerRunning())
        stopTimer();
    else
        delegate->cvKnobBeginTouch(this);

    delegate->cvKnobDefault(this);
    startTimer(gestureTimeoutMs);
}

void CvKnob::mouseDown(const juce::MouseEvent& event)
{
    if (dragging)
        return;

    const auto& mods = event.mods;
    const bool shift = mods.isShiftDown();
    const bool ctrl = mods.isCtrlDown();
    const bool alt = mods.isAltDown();
    const bool command = mods.isCommandDown();

    // Ctrl with Command and no Shift is ignored entirely; Alt alone resets instead of starting a
    // drag.
    if (ctrl && command && !shift)
        return;

    if (alt && !shift && !ctrl && !command)
    {
        resetGesture();
        return;
    }

    const auto screen = event.getScreenPosition();
    // Positions are kept in screen coordinates, and mouseDrag measures each move against them.
    lastX = screen.x;
    lastY = screen.y;
    dragging = true;

    if (delegate != nullptr)
        delegate->cvKnobBeginTouch(this);
}

void CvKnob::mouseDrag(const juce::MouseEvent& event)
{
    if (!dragging)
        return;

    const auto screen = event.getScreenPosition();
    const double sx = screen.x;
    const double sy = screen.y;

    // Right and up both raise the value.
    const int step = static_cast<int>((sx - lastX) - (sy - lastY));
    value += step / (anyFineModifier(event.mods) ? 4000.0 : 200.0);
    applyRangeRule();
    lastX = sx;
    lastY = sy;

    if (delegate != nullptr)
        delegate->cvKnobChanged(this);

    repaint();
}

void CvKnob::mouseUp(const juce::MouseEvent&)
{
    // Only a drag that mouseDown started ends a gesture here, so ignored clicks and Alt clicks
    // send no end.
    if (!dragging)
        return;

    if (delegate != nullptr)
        delegate->cvKnobEndTouch(this);

    dragging = false;
}

void CvKnob::mouseDoubleClick(const juce::MouseEvent&)
{
    resetGesture();
}

void CvKnob::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Ignored during a drag. A wheel event with zero deltaY still opens or extends the gesture and
    // restarts the timer.
    if (dragging)
        return;

    if (isTimerRunning())
        stopTimer();
    else if (delegate != nullptr)
        delegate->cvKnobBeginTouch(this);

    if (wheel.deltaY != 0.0f)
    {
        value += static_cast<double>(wheel.deltaY / (anyFineModifier(event.mods) ? 200.0f : 10.0f));
        applyRangeRule();

        if (delegate != nullptr)
            delegate->cvKnobChanged(this);
    }

    startTimer(gestureTimeoutMs);
    repaint();
}

void CvKnob::timerCallback()
{
    if (delegate != nullptr)
        delegate->cvKnobEndTouch(this);

    stopTimer();
}

void CvKnob::resized()
{
}

double CvKnob::pointerAngle() const
{
    // Wrap mode maps 0 to 1 onto a full turn, from -π to π, with 0.5 upright. The other modes span
    // 0.66 of a turn, with 0 at -118.8 degrees, 0.5 upright and 1 at +118.8 degrees.
    if (rangeMode == 2)
        return (value - 0.5) * twoPi;

    return twoPi * (0.66 * value - 0.33);
}

void CvKnob::paint(juce::Graphics& g)
{
    const double angle = pointerAngle();
    const float theta = static_cast<float>(angle);

    if (knobSize == 1.0)
    {
        // The large art has a single pointer colour; any knobColour but 1 reaches
        // contract_unreachable_impl.
        if (knobColour != 1)
            detail::contract_unreachable_impl("invalid color", "CvKnob", 41);

        // The body turns only by its phase within one symmetry step, about its source centre
        // before the half scale.
        const auto body = loadImage(BinaryData::knob_large_body_png, BinaryData::knob_large_body_pngSize);
        g.drawImageTransformed(
            body, juce::AffineTransform::rotation(bodyPhase(angle, largeBodyStep), 151.0f, 151.0f).scaled(0.5f));

        if (showPointer)
        {
            // The two rotations cancel: the pointer stays upright and orbits the centre.
            const auto pointer = loadImage(BinaryData::knob_large_pointer_png, BinaryData::knob_large_pointer_pngSize);
            // The pointer is turned about its own image centre, scaled, placed at its zero-angle
            // spot, then swung by theta about (75, 75), the body's 151-pixel pivot at half scale.
            g.drawImageTransformed(pointer, juce::AffineTransform::rotation(-theta, 22.0f, 22.0f)
                                                .scaled(0.5f)
                                                .translated(64.0f, 27.0f)
                                                .rotated(theta, 75.0f, 75.0f)
                                                .translated(-5.0f, -4.0f));
        }
        return;
    }

    const auto body = loadImage(BinaryData::knob_small_body_png, BinaryData::knob_small_body_pngSize);

    juce::Image pointer;
    if (knobColour == 1)
        pointer = loadImage(BinaryData::knob_small_pointer_1_png, BinaryData::knob_small_pointer_1_pngSize);
    else if (knobColour == 3)
        pointer = loadImage(BinaryData::knob_small_pointer_3_png, BinaryData::knob_small_pointer_3_pngSize);
    else
        detail::contract_unreachable_impl("invalid color", "CvKnob", 69);

    g.drawImageTransformed(body,
                           juce::AffineTransform::rotation(bodyPhase(angle, smallBodyStep), 70.0f, 70.0f).scaled(0.5f));

    if (showPointer)
        g.drawImageTransformed(pointer, juce::AffineTransform::rotation(-theta, 11.0f, 11.0f)
                                            .scaled(0.5f)
                                            .translated(29.5f, 20.0f)
                                            .rotated(theta, 35.0f, 35.0f));
}
