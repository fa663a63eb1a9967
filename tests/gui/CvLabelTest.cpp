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
            label.addUnit("m", -1.0f, { "meters", "meter", "ms" });
            label.addUnit("km", 1000.0f, { "kilometers", "kilometer", "kms" });
            break;
        case Table::Imperial:
            label.addUnit("ft", -1.0f, { "feet", "foot" });
            label.addUnit("mi", 5280.0f, { "miles", "mile" });
            break;
        case Table::Decibels: label.addUnit("dB", 0.0f, {}); break;
        case Table::Empty: break;
    }
}

struct CountingDelegate : CvLabelDelegate
{
    int calls = 0;
    juce::String rawValueSeen;
    bool editingWhenCalled = true;

    void labelChanged(CvLabel* label) override
    {
        ++calls;
        rawValueSeen = label->rawValue;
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

TEST_F(LabelTest, AddUnitKeepsTheTableSortedAndAppendsTheNameToTheAliases)
{
    label.addUnit("km", 1000.0f, { "kilometers" });
    label.addUnit("m", -1.0f, { "meters", "ms" });
    label.addUnit("dam", 10.0f, {});

    ASSERT_EQ(label.units.size(), 3u);
    EXPECT_EQ(label.units[0].name, "m");
    EXPECT_EQ(label.units[1].name, "dam");
    EXPECT_EQ(label.units[2].name, "km");
    EXPECT_EQ(label.units[0].aliases, juce::Array<juce::String>({ "meters", "ms", "m" }));
    EXPECT_EQ(label.units[1].aliases, juce::Array<juce::String>({ "dam" }));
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

    EXPECT_EQ(editor.getText(), "1.5");
    EXPECT_EQ(editor.getHighlightedText(), "1.5");
    EXPECT_TRUE(label.unitLabel.isVisible());
    EXPECT_EQ(label.unitLabel.getText(), "km");
    EXPECT_EQ(label.unitLabel.getBounds(), label.getLocalBounds());
    EXPECT_EQ(editor.findColour(juce::TextEditor::outlineColourId), juce::Colour(0xffff0000u));
    EXPECT_EQ(editor.findColour(juce::TextEditor::focusedOutlineColourId), juce::Colour(0xff000000u));
    EXPECT_EQ(editor.findColour(juce::TextEditor::highlightColourId), juce::Colour(0xff555555u));
    EXPECT_EQ(editor.getJustificationType(), juce::Justification::left);
    EXPECT_EQ(delegate.calls, 0);
}

TEST_F(LabelTest, TypedValuesAreStoredInTheBaseUnit)
{
    struct Case
    {
        Table table;
        const char* before; // raw value when editing starts
        const char* typed;
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        // Metric, kilometres shown: a bare number is taken in kilometres.
        { Table::Metric, "1500", "2,5", "2500", "2.5 km" },
        { Table::Metric, "1500", "300 M", "300", "300 m" },
        { Table::Metric, "1500", "2 KM", "2000", "2.0 km" },
        { Table::Metric, "1500", "2km", "2000", "2.0 km" },
        { Table::Metric, "1500", "5m", "5m", "5m m" },
        { Table::Metric, "1500", "3 parsecs", "3000", "3.0 km" },
        { Table::Metric, "1500", "1.23456789 km", "1234.57", "1.2 km" },
        { Table::Metric, "1500", "2 kilometers", "2000", "2.0 km" },
        { Table::Metric, "1500", "", "0", "0 m" },
        // An exponent beyond any number stands for the largest value, never for a small wrapped one.
        { Table::Metric, "1500", "1e4294967297 km", "inf", "inf km" },
        // Metric, metres shown: numbers stay unconverted.
        { Table::Metric, "27.4", "40", "40", "40 m" },
        { Table::Metric, "27.4", "1.5 km", "1500", "1.5 km" },
        { Table::Metric, "27.4", "12 meter", "12", "12 m" },
        // Imperial.
        { Table::Imperial, "5280", "2", "10560", "2.0 mi" },
        { Table::Imperial, "5280", "3 ft", "3", "3 ft" },
        { Table::Imperial, "90", "1 mile", "5280", "1.0 mi" },
        { Table::Imperial, "90", "0.5mi", "2640", "2640 ft" },
        { Table::Imperial, "90", "100 feet", "100", "100 ft" },
        // Decibels: stored as typed up to the first blank, lower case, comma as point.
        { Table::Decibels, "1.5", "3 db", "3", "3 dB" },
        { Table::Decibels, "1.5", "4,5", "4.5", "4.5 dB" },
        { Table::Decibels, "0.0", "-INF", "-inf", "-inf dB" },
        // No units at all.
        { Table::Empty, "7", "8,25 X", "8.25", "8.25 " },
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
        guitest::typeIntoLabel(fresh, c.typed);

        EXPECT_EQ(fresh.rawValue, c.stored) << c.typed;
        EXPECT_EQ(fresh.getText(), c.shown) << c.typed;
        EXPECT_EQ(reported.calls, 1) << c.typed;
        EXPECT_EQ(reported.rawValueSeen, c.stored) << c.typed;
        EXPECT_FALSE(reported.editingWhenCalled);
        EXPECT_FALSE(fresh.isBeingEdited());
        EXPECT_FALSE(fresh.unitLabel.isVisible());
    }
}

// Units of the other system, added to be typed only: never shown, and a number typed in one is
// handed on with its unit for the owner to read; the label's own units convert as before.
TEST_F(LabelTest, TypedOnlyUnitsAreHandedOnWithTheirUnit)
{
    struct Case
    {
        const char* before;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        { "90", "30 m", "30 m" },   { "90", "30 Meters", "30 meters" }, { "90", "1,5km", "1.5km" },
        { "90", "2 kms", "2 kms" }, { "90", "2miles", "10560" }, // "m" is in there too; the later row (miles) wins
        { "5280", "2", "10560" },   { "90", "3 parsecs", "3" },
    };
    for (const auto& c : cases)
    {
        CvLabel fresh;
        CountingDelegate reported;
        fresh.setBounds(0, 0, 150, 15);
        fresh.delegate = &reported;
        install(fresh, Table::Imperial);
        fresh.addTypedUnit("m", 3.28084f, { "meters", "meter", "ms" });
        fresh.addTypedUnit("km", 3280.84f, { "kilometers", "kilometer", "kms" });
        fresh.setText(c.before);
        EXPECT_EQ(fresh.getText(), juce::String(c.before == juce::String("5280") ? "1.0 mi" : "90 ft"));

        guitest::clickLabel(fresh);
        guitest::typeIntoLabel(fresh, c.typed);
        EXPECT_EQ(reported.rawValueSeen, c.stored) << c.typed;
    }

    // A value past a typed-only unit's factor is still shown in the label's own units.
    CvLabel shown;
    install(shown, Table::Imperial);
    shown.addTypedUnit("km", 3280.84f, { "kilometers" });
    shown.setText("4000");
    EXPECT_EQ(shown.getText(), "4000 ft");
}

TEST_F(LabelTest, AnUnchangedEditReportsOnceWithTheShownValue)
{
    install(label, Table::Metric);
    label.setText("1520");
    startEditing();
    guitest::endLabelEdit(label);

    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(label.rawValue, "1500") << "the edit starts from the shown, rounded value";
}

TEST_F(LabelTest, EscapeStoresTheShownValue)
{
    install(label, Table::Metric);
    label.setText("1520");
    startEditing();
    guitest::typeIntoLabel(label, "9", juce::KeyPress::escapeKey);

    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(label.rawValue, "1500");
    EXPECT_EQ(label.getText(), "1.5 km");
}

TEST_F(LabelTest, WithoutDelegateAnEditStillConverts)
{
    label.delegate = nullptr;
    install(label, Table::Imperial);
    label.setText("5280");
    startEditing();
    guitest::typeIntoLabel(label, "3");
    EXPECT_EQ(label.rawValue, "15840");
}
} // namespace
