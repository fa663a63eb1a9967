#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "CvLabelDelegate.h"

// Editable number field. The owner hands it values as text in a base unit (metres, feet, dB); it
// shows them in the largest fitting unit of its table. What the user types is handed to the owner
// as typed, with the unit shown when the edit began (a number typed without a unit is in it): the
// owner's parameter reads it, so the label matches no unit words itself.
class CvLabel : public juce::Label, public juce::Label::Listener
{
public:
    struct Unit
    {
        juce::String name;
        double factor = 0.0; // base units per one of this unit; zero or less marks a base unit
    };

    CvLabel();
    ~CvLabel() override;

    void addUnit(juce::String name, float factor);
    void setText(juce::String text);
    void getCurrentUnitAndText(juce::String* text, juce::String* unit) const;

    void resized() override;
    void labelTextChanged(juce::Label* labelThatHasChanged) override;

    juce::String rawValue;
    juce::String typedText; // the last finished edit, as typed
    juce::String typedUnit; // the unit shown while it was typed
    juce::Label unitLabel;
    CvLabelDelegate* delegate = nullptr;
    int decimals = 1;
    std::vector<Unit> units; // sorted ascending by factor

protected:
    void editorShown(juce::TextEditor* textEditor) override;
    void editorAboutToBeHidden(juce::TextEditor* textEditor) override;
    using juce::Label::Listener::editorShown;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CvLabel)
};
