#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Image button that opens the product manual in the default browser.
class HelpButton : public juce::Component, private juce::Button::Listener
{
public:
    HelpButton();
    ~HelpButton() override;

    void resized() override;

    juce::ImageButton imageButton;

private:
    void buttonClicked(juce::Button* button) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HelpButton)
};
