#include "CvLabel.h"

#include "processor/NumberText.h"

#include <algorithm>

CvLabel::CvLabel()
{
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

void CvLabel::addUnit(juce::String name, float factor, juce::Array<juce::String> aliases)
{
    aliases.add(name);
    units.push_back({ name, static_cast<double>(factor), aliases });
    std::sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.factor < b.factor; });
}

void CvLabel::addTypedUnit(juce::String name, float factor, juce::Array<juce::String> aliases)
{
    addUnit(name, factor, std::move(aliases));
    for (auto& row : units)
        if (row.name == name)
            row.shown = false;
}

void CvLabel::getCurrentUnitAndText(juce::String* text, juce::String* unit) const
{
    if (units.empty())
        return;

    const float v = static_cast<float>(NumberText::leadingDouble(*text));
    const Unit* shown = nullptr;

    for (const auto& row : units)
        if (row.shown && (row.factor <= 0.0 || row.factor <= v))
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
    textEditor->setHighlightedRegion({ 0, 30 });

    juce::Label::editorShown(textEditor);
}

void CvLabel::editorAboutToBeHidden(juce::TextEditor* textEditor)
{
    juce::String chosen = unitLabel.getText();
    const auto typed = textEditor->getText().replace(",", ".").toLowerCase();

    // "2 km" names its unit after a blank; "2km" anywhere in the text. Later rows win.
    const int blank = typed.indexOfChar(' ');
    const auto number = blank >= 0 ? typed.substring(0, blank) : typed;
    const auto suffix = typed.substring(blank + 1);

    for (const auto& row : units)
    {
        const bool matches = std::any_of(row.aliases.begin(), row.aliases.end(), [&](const juce::String& alias) {
            return blank >= 0 ? alias == suffix : typed.contains(alias);
        });

        if (matches)
        {
            chosen = row.name;
            unitLabel.setText(chosen, juce::dontSendNotification);
        }
    }

    const auto converting = std::find_if(units.begin(), units.end(),
                                         [&](const Unit& row) { return row.name == chosen && row.factor > 0.0; });
    const bool handedOn =
        std::any_of(units.begin(), units.end(), [&](const Unit& row) { return row.name == chosen && !row.shown; });

    if (handedOn)
        rawValue = typed;
    else if (converting != units.end())
        rawValue = juce::String(NumberText::leadingDouble(number) * converting->factor);
    else
        rawValue = number;

    setText(rawValue);
    unitLabel.setVisible(false);
    juce::Label::editorAboutToBeHidden(textEditor);

    if (delegate != nullptr)
        delegate->labelChanged(this);
}

void CvLabel::resized()
{
    juce::Label::resized();
    unitLabel.setSize(getWidth(), getHeight());
}

void CvLabel::labelTextChanged(juce::Label*)
{
}
