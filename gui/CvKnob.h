#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "CvKnobDelegate.h"

// Rotary control drawn from a body and a pointer image. It moves one normalised value and tells its
// delegate of every user change and gesture; it knows nothing of parameters or units.
// The Timer base ends the timed gestures (reset and wheel) 100 ms after their last event.
class CvKnob : public juce::Component, public juce::Timer
{
public:
    CvKnob();
    ~CvKnob() override;

    // The owner's way to move the knob: applies the range rule and repaints, reports nothing.
    void setValue(double newValue);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    double lastX = 0;
    double lastY = 0;
    double value = 0.4;
    double knobSize = 1.0; // exactly 1.0 selects the large art
    bool showPointer = true;
    bool dragging = false;
    long long rangeMode = 0;  // 0 clamp, 1 clamp below only, 2 and others wrap
    long long knobColour = 1; // pointer colour of the small art: 1 or 3
    CvKnobDelegate* delegate = nullptr;

private:
    void applyRangeRule();
    void resetGesture();
    double pointerAngle() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CvKnob)
};
