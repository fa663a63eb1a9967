/*
 * Shows a value handed in as base-unit text, converted to the best unit of its table, and lets the
 * user edit the bare number while unitLabel overlays the unit at the right. editorShown fills the
 * editor from rawValue. editorAboutToBeHidden saves the typed text and unit, restores the display
 * from rawValue and then calls the delegate.
 */
#include "CvLabel.h"

#include "processor/NumberText.h"

#include <algorithm>

CvLabel::CvLabel()
{
    // A single click opens the editor, and losing focus keeps the typed text rather than
    // discarding it.
    setEditable(true, false, false);
    setJustificationType(juce::Justification::centred);
    setFont(juce::Font(13.0f));

    unitLabel.setJustificationType(juce::Justification::centredRight);
    unitLabel.setFont(juce::Font(10.0f));
    unitLabel.setColour(juce::Label::textColourId, juce::Colour(0x9fffffffu));
    // The unit is shown over the text editor while editing; clicks belong to the editor.
    unitLabel.setInterceptsMouseClicks(false, false);

    setColour(juce::Label::backgroundColourId, juce::Colour(0x00ffffffu));
    setColour(juce::Label::textColourId, juce::Colour(0xffffffffu));

    addChildComponent(unitLabel);
    setSize(60, 40);
}

CvLabel::~CvLabel() = default;

void CvLabel::addUnit(juce::String name, float factor)
{
    units.push_back({ std::move(name), static_cast<double>(factor) });
    // stable_sort keeps insertion order among equal factors, so of two base units the later one
    // added is picked.
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.factor < b.factor; });
}

void CvLabel::getCurrentUnitAndText(juce::String* text, juce::String* unit) const
{
    if (units.empty())
        return;

    // With units m at -1 and km at 1000 and decimals 1, "1500" picks km and becomes "1.5", while
    // "800" keeps m and its text unchanged. If every factor is positive and above the value,
    // nothing is set.
    const float v = static_cast<float>(NumberText::leadingDouble(*text));
    const Unit* shown = nullptr;

    for (const auto& row : units)
        if (row.factor <= 0.0 || row.factor <= v)
            shown = &row;

    if (shown == nullptr)
        return;

    *unit = shown->name;

    if (shown->factor > 0.0)
        *text = juce::String(v / shown->factor, decimals);
}

void CvLabel::setText(juce::String text)
{
    rawValue = text;

    juce::String unit;
    getCurrentUnitAndText(&text, &unit);

    // The unit is joined to the text for normal display; with an empty table the result ends in a
    // lone space.
    juce::Label::setText(text + " " + unit, juce::dontSendNotification);
    unitLabel.setText(unit, juce::dontSendNotification);
}

void CvLabel::editorShown(juce::TextEditor* textEditor)
{
    textEditor->setColour(juce::TextEditor::highlightColourId, juce::Colour(0xff555555u));
    textEditor->setColour(juce::CaretComponent::caretColourId, juce::Colour(0xffffffffu));
    textEditor->setColour(juce::TextEditor::outlineColourId, juce::Colour(0xffff0000u));
    textEditor->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0xff000000u));
    textEditor->setJustification(juce::Justification::left);

    unitLabel.setVisible(true);
    unitLabel.toFront(false);

    juce::String number = rawValue;
    juce::String unit;
    getCurrentUnitAndText(&number, &unit);
    unitLabel.setText(unit, juce::dontSendNotification);
    textEditor->setText(number, true);
    // Selects up to the first 30 characters, so typing replaces the whole number.
    textEditor->setHighlightedRegion({ 0, 30 });

    juce::Label::editorShown(textEditor);
}

void CvLabel::editorAboutToBeHidden(juce::TextEditor* textEditor)
{
    // typedText and typedUnit are taken before the display is reset, and the delegate is called
    // last so it can read them.
    typedText = textEditor->getText();
    typedUnit = unitLabel.getText();

    // The value as it stands until the owner has read the typed one.
    setText(rawValue);
    unitLabel.setVisible(false);
    juce::Label::editorAboutToBeHidden(textEditor);

    if (delegate != nullptr)
        delegate->labelChanged(this);
}

void CvLabel::resized()
{
    juce::Label::resized();
    // unitLabel fills the label, so its right-justified unit sits at the editor's right edge.
    unitLabel.setSize(getWidth(), getHeight());
}

// Edits reach the owner through editorAboutToBeHidden and the delegate, not through this listener
// hook.
void CvLabel::labelTextChanged(juce::Label*)
{
}
