#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "CvLabelDelegate.h"

// Editable number field. The owner hands it values as text in a base unit (metres, feet, dB); it
// shows them in the largest fitting unit of its table and converts typed values, with or without a
// unit, back to the base unit before telling its delegate.
class CvLabel : public juce::Label, public juce::Label::Listener
{
public:
    struct Unit
    {
        juce::String name;
        double factor = 0.0; // base units per one of this unit; zero or less marks a base unit
        juce::Array<juce::String> aliases;
        bool shown = true; // false: accepted when typed, never shown (see addTypedUnit)
    };

    CvLabel();
    ~CvLabel() override;

    void addUnit(juce::String name, float factor, juce::Array<juce::String> aliases);

    // A unit the owner's parser reads itself (a distance in the other unit system): never chosen
    // for showing, and a number typed in it is handed on with its unit, as typed, so the owner
    // converts it without a detour through this label's rounding. The factor orders it among the
    // others as addUnit's does.
    void addTypedUnit(juce::String name, float factor, juce::Array<juce::String> aliases);
    void setText(juce::String text);
    void getCurrentUnitAndText(juce::String* text, juce::String* unit) const;

    void resized() override;
    void labelTextChanged(juce::Label* labelThatHasChanged) override;

    juce::String rawValue;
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
