#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "CvSwitchListener.h"

// Two-state image switch. A click toggles it, the wheel sets it by direction; every user action is
// reported to the listener, the owner's setOn is not.
class CvSwitch : public juce::Component
{
public:
    CvSwitch();
    ~CvSwitch() override;

    void setOn(bool newState);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    bool on = true;
    CvSwitchListener* listener = nullptr;

private:
    void report();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CvSwitch)
};
