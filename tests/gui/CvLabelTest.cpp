/*
 * Exercises CvLabel, a text field that stores a raw value string and shows it scaled into the
 * largest unit of a sorted table that the value reaches, with a separate unit label beside the
 * editor while typing. A click opens an in-place editor holding only the number. When the edit
 * ends, the label hands the typed text and the unit shown at the start to its delegate, reads
 * neither itself, and goes back to showing the raw value it had. Helpers install the unit tables
 * and a delegate that records what it saw at the moment of each call.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gui/CvLabel.h"

namespace
{
enum class Table
{
    Metric,
    Imperial,
    Decibels,
    Empty
};

// The unit tables the editor installs.
void install(CvLabel& label, Table table)
{
    switch (table)
    {
        case Table::Metric:
            // Positive factors count base units per unit, as 1000 m to the km and 5280 ft to the
            // mile; the base units carry -1, and decibels carry 0.
            label.addUnit("m", -1.0f);
            label.addUnit("km", 1000.0f);
            break;
        case Table::Imperial:
            label.addUnit("ft", -1.0f);
            label.addUnit("mi", 5280.0f);
            break;
        case Table::Decibels: label.addUnit("dB", 0.0f); break;
        case Table::Empty: break;
    }
}

struct CountingDelegate : CvLabelDelegate
{
    int calls = 0;
    juce::String typedSeen, unitSeen;
    // Starts as true, so a recorded false proves the call came after the editor had closed.
    bool editingWhenCalled = true;

    void labelChanged(CvLabel* label) override
    {
        ++calls;
        typedSeen = label->typedText;
        unitSeen = label->typedUnit;
        editingWhenCalled = label->isBeingEdited();
    }
};

struct LabelTest : ::testing::Test
{
    LabelTest()
    {
        label.setBounds(0, 0, 150, 15);
        label.delegate = &delegate;
    }

    juce::TextEditor& startEditing()
    {
        // clickLabel opens the editor the way a single click does, since the label edits on one
        // click.
        guitest::clickLabel(label);
        auto* editor = label.getCurrentTextEditor();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }

    CvLabel label;
    CountingDelegate delegate;
};

TEST_F(LabelTest, StartsAsAnEditableWhiteFieldWithAHiddenUnitLabel)
{
    CvLabel fresh;
    EXPECT_EQ(fresh.getWidth(), 60);
    EXPECT_EQ(fresh.getHeight(), 40);
    EXPECT_TRUE(fresh.isEditableOnSingleClick());
    EXPECT_FALSE(fresh.isEditableOnDoubleClick());
    EXPECT_FALSE(fresh.doesLossOfFocusDiscardChanges());
    EXPECT_EQ(fresh.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ(fresh.getFont().getHeight(), 13.0f);
    EXPECT_EQ(fresh.findColour(juce::Label::textColourId), juce::Colour(0xffffffffu));
    EXPECT_EQ(fresh.findColour(juce::Label::backgroundColourId), juce::Colour(0x00ffffffu));
    EXPECT_EQ(fresh.unitLabel.getParentComponent(), &fresh);
    EXPECT_FALSE(fresh.unitLabel.isVisible());
    EXPECT_EQ(fresh.unitLabel.getFont().getHeight(), 10.0f);
    EXPECT_EQ(fresh.unitLabel.findColour(juce::Label::textColourId), juce::Colour(0x9fffffffu));
    EXPECT_TRUE(fresh.rawValue.isEmpty());
    EXPECT_EQ(fresh.decimals, 1);
}

TEST_F(LabelTest, AddUnitKeepsTheTableSorted)
{
    // Added out of order; the table ends up sorted by factor: -1, 10, 1000.
    label.addUnit("km", 1000.0f);
    label.addUnit("m", -1.0f);
    label.addUnit("dam", 10.0f);

    ASSERT_EQ(label.units.size(), 3u);
    EXPECT_EQ(label.units[0].name, "m");
    EXPECT_EQ(label.units[1].name, "dam");
    EXPECT_EQ(label.units[2].name, "km");
    EXPECT_EQ(label.units[2].factor, 1000.0);
}

TEST_F(LabelTest, ShowsTheValueInTheLargestFittingUnit)
{
    struct Case
    {
        Table table;
        const char* raw;
        const char* shown;
        const char* unit;
    };
    // A value at or above a unit's factor is divided by it and shown with one decimal: 1500 / 1000
    // = 1.5 km, and 1549.9 rounds to 1.5 km. Below the next factor, the raw string is shown as
    // given, so 999 stays 999 m and 5279 stays 5279 ft. An empty table leaves a trailing space and
    // no unit.
    const Case cases[] = {
        { Table::Metric, "1500", "1.5 km", "km" },
        { Table::Metric, "1000", "1.0 km", "km" },
        { Table::Metric, "999", "999 m", "m" },
        { Table::Metric, "152.4", "152.4 m", "m" },
        { Table::Metric, "-5", "-5 m", "m" },
        { Table::Metric, "1549.9", "1.5 km", "km" },
        { Table::Imperial, "5280", "1.0 mi", "mi" },
        { Table::Imperial, "5279", "5279 ft", "ft" },
        { Table::Imperial, "26400", "5.0 mi", "mi" },
        { Table::Decibels, "1.5", "1.5 dB", "dB" },
        { Table::Decibels, "-\xe2\x88\x9e", "-\xe2\x88\x9e dB", "dB" },
        { Table::Empty, "12.5", "12.5 ", "" },
    };

    for (const auto& c : cases)
    {
        CvLabel fresh;
        install(fresh, c.table);
        fresh.setText(juce::String::fromUTF8(c.raw));
        EXPECT_EQ(fresh.rawValue, juce::String::fromUTF8(c.raw));
        EXPECT_EQ(fresh.getText(), juce::String::fromUTF8(c.shown)) << c.raw;
        EXPECT_EQ(fresh.unitLabel.getText(), c.unit) << c.raw;
    }
}

TEST_F(LabelTest, EditingStartsWithTheNumberSelectedAndTheUnitBeside)
{
    install(label, Table::Metric);
    label.setText("1500");
    auto& editor = startEditing();

    // The editor gets the number in the shown unit, 1.5, not the raw 1500, and all of it is
    // selected so that typing replaces it.
    EXPECT_EQ(editor.getText(), "1.5");
    EXPECT_EQ(editor.getHighlightedText(), "1.5");
    EXPECT_TRUE(label.unitLabel.isVisible());
    EXPECT_EQ(label.unitLabel.getText(), "km");
    // While editing, the unit label takes the label's full bounds.
    EXPECT_EQ(label.unitLabel.getBounds(), label.getLocalBounds());
    EXPECT_EQ(editor.findColour(juce::TextEditor::outlineColourId), juce::Colour(0xffff0000u));
    EXPECT_EQ(editor.findColour(juce::TextEditor::focusedOutlineColourId), juce::Colour(0xff000000u));
    EXPECT_EQ(editor.findColour(juce::TextEditor::highlightColourId), juce::Colour(0xff555555u));
    EXPECT_EQ(editor.getJustificationType(), juce::Justification::left);
    // Opening the editor reports nothing; only the end of the edit does.
    EXPECT_EQ(delegate.calls, 0);
}

// The label reads nothing itself: the owner gets the text as typed and the unit a bare number is
// in, and until the owner sets the value the label shows the one it had.
TEST_F(LabelTest, AnEditHandsTheTypedTextAndTheShownUnitToTheOwner)
{
    struct Case
    {
        Table table;
        const char* before; // raw value when editing starts
        const char* typed;
        const char* unit;  // shown when editing started
        const char* shown; // afterwards, until the owner sets a value
    };
    // The unit handed over is always the one shown at the start, whatever unit is typed: typing
    // 1.5 km over 27.4 m still hands over m. Commas, stray unit names and empty text are passed on
    // unread.
    const Case cases[] = {
        { Table::Metric, "1500", "2,5", "km", "1.5 km" },
        { Table::Metric, "1500", "300 M", "km", "1.5 km" },
        { Table::Metric, "1500", "3 parsecs", "km", "1.5 km" },
        { Table::Metric, "1500", "", "km", "1.5 km" },
        { Table::Metric, "27.4", "1.5 km", "m", "27.4 m" },
        { Table::Imperial, "5280", "2", "mi", "1.0 mi" },
        { Table::Imperial, "90", "30 m ", "ft", "90 ft" },
        { Table::Decibels, "1.5", "3 db", "dB", "1.5 dB" },
        { Table::Empty, "7", "8,25 X", "", "7 " },
    };

    for (const auto& c : cases)
    {
        CvLabel fresh;
        CountingDelegate reported;
        fresh.setBounds(0, 0, 150, 15);
        fresh.delegate = &reported;
        install(fresh, c.table);
        fresh.setText(c.before);

        guitest::clickLabel(fresh);
        ASSERT_TRUE(fresh.isBeingEdited());
        // typeIntoLabel types the text and ends the edit with a key, which closes the editor and
        // triggers the single report.
        guitest::typeIntoLabel(fresh, c.typed);

        EXPECT_EQ(reported.calls, 1) << c.typed;
        EXPECT_EQ(reported.typedSeen, c.typed);
        EXPECT_EQ(reported.unitSeen, c.unit) << c.typed;
        // rawValue is unchanged; only a later setText by the owner replaces it.
        EXPECT_EQ(fresh.rawValue, c.before) << c.typed;
        EXPECT_EQ(fresh.getText(), c.shown) << c.typed;
        EXPECT_FALSE(reported.editingWhenCalled);
        EXPECT_FALSE(fresh.isBeingEdited());
        EXPECT_FALSE(fresh.unitLabel.isVisible());
    }
}

TEST_F(LabelTest, AnUnchangedEditReportsOnceWithTheShownValue)
{
    install(label, Table::Metric);
    label.setText("1520");
    startEditing();
    guitest::endLabelEdit(label);

    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(delegate.typedSeen, "1.5") << "the edit starts from the shown, rounded value";
    EXPECT_EQ(delegate.unitSeen, "km");
}

TEST_F(LabelTest, EscapeHandsOverTheShownValue)
{
    install(label, Table::Metric);
    label.setText("1520");
    startEditing();
    guitest::typeIntoLabel(label, "9", juce::KeyPress::escapeKey);

    EXPECT_EQ(delegate.calls, 1);
    // Escape drops the typed 9 and hands over the label's whole shown text, unit included, rather
    // than the number alone.
    EXPECT_EQ(delegate.typedSeen, "1.5 km");
    EXPECT_EQ(label.getText(), "1.5 km");
}

TEST_F(LabelTest, WithoutDelegateAnEditKeepsTheTypedText)
{
    label.delegate = nullptr;
    install(label, Table::Imperial);
    label.setText("5280");
    startEditing();
    guitest::typeIntoLabel(label, "3");
    // With no delegate, the typed text and the start unit still stay on the label.
    EXPECT_EQ(label.typedText, "3");
    EXPECT_EQ(label.typedUnit, "mi");
    EXPECT_EQ(label.rawValue, "5280");
}
} // namespace
