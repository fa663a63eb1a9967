/*
 * Tests HostParameter, the host's view of the processor's three parameters, through a
 * ProcessorFixture. It checks registration order and fixed attributes, and the mapping between
 * normalised values and the physical values held in each ProcessorParameter record. It also checks
 * text conversion in both directions under metric and imperial units. Texts are fed again through
 * asTheAaxWrapperPassesIt, so reading must cope with a non-ASCII sign that arrives as several
 * characters. meaning compares texts by the number and unit they stand for, not by their spelling.
 */
#include "ProcessorFixture.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The gain's text for silence, built from UTF-8 so it stays the same however the source file is
// encoded.
const juce::String minusInfinity = juce::String("-") + juce::String(juce::CharPointer_UTF8("\xe2\x88\x9e"));

// A host hands the text over as UTF-8 bytes, and the AAX wrapper builds its string from them
// with String(const char*), one character per byte: "∞" arrives as three characters.
juce::String asTheAaxWrapperPassesIt(const juce::String& text)
{
    return juce::String(juce::CharPointer_ASCII(text.toRawUTF8()));
}

juce::String asTyped(const juce::String& text)
{
    return text;
}

// The number a shown text stands for ("10.00" and "10.0" are the same, and so are "-0.0" and
// "0.0"), followed by its unit.
std::string meaning(const juce::String& text)
{
    // The number is everything before the first space, and the unit keeps its leading space, so
    // "90.0 ft" splits into "90.0" and " ft". A text with no space has an empty unit.
    const auto number = text.upToFirstOccurrenceOf(" ", false, false);
    const auto unit = text.fromFirstOccurrenceOf(" ", true, false);
    // std::stod throws on a text it cannot start to read, so the test then fails with an exception
    // rather than a mismatch.
    const double value =
        number == minusInfinity ? -std::numeric_limits<double>::infinity() : std::stod(number.toStdString());
    // Adding 0.0 turns -0.0 into 0.0. std::to_string's six fixed decimals make "10.0" and "10.00"
    // equal.
    return std::to_string(value + 0.0) + unit.toStdString();
}
} // namespace

using HostParameterTest = ProcessorFixture;

TEST_F(HostParameterTest, AreRegisteredInOrderWithFixedAttributes)
{
    const auto& parameters = processor->getParameters();
    // The loop below indexes exactly three entries.
    ASSERT_EQ(parameters.size(), 3);

    struct Expected
    {
        HostParameter* parameter;
        const char* id;
        const char* name;
    };
    const Expected expected[] = {
        { processor->hostDistance, "D", "Distance" },
        { processor->hostDistanceAtt, "DA", "Distance Att" },
        { processor->hostGain, "G", "Gain" },
    };
    for (int index = 0; index < 3; ++index)
    {
        const auto& e = expected[index];
        SCOPED_TRACE(e.id);
        ASSERT_EQ(parameters[index], e.parameter);
        EXPECT_EQ(e.parameter->getParameterIndex(), index);
        EXPECT_EQ(e.parameter->getParameterID(), e.id);
        EXPECT_EQ(e.parameter->getName(4), e.name); // the length limit is ignored
        EXPECT_TRUE(e.parameter->getLabel().isEmpty());
        // Every parameter reports a continuous 0 to 1 range with a 0.01 interval, and offers no
        // list of value texts.
        EXPECT_EQ(e.parameter->getNumSteps(), 2);
        EXPECT_FALSE(e.parameter->isDiscrete());
        EXPECT_FALSE(e.parameter->isBoolean());
        EXPECT_TRUE(e.parameter->isAutomatable());
        EXPECT_FALSE(e.parameter->isMetaParameter());
        EXPECT_FALSE(e.parameter->isOrientationInverted());
        EXPECT_EQ(e.parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_TRUE(e.parameter->getAllValueStrings().isEmpty());
        const auto& range = e.parameter->getNormalisableRange();
        EXPECT_EQ(range.start, 0.0f);
        EXPECT_EQ(range.end, 1.0f);
        EXPECT_EQ(range.interval, 0.01f);
    }
}

TEST_F(HostParameterTest, StartFromTheDefaultPresetThroughSinglePrecision)
{
    // The records are filled from the defaults through a single-precision normalised value, so
    // they differ from defaultValue in the last digits. Gain's 1.0, for example, comes back as
    // 1.000000238418579.
    EXPECT_EQ(processor->distanceParameter.value.load(), 27.4320011138916);
    EXPECT_EQ(processor->distanceAttParameter.value.load(), 1.5);
    EXPECT_EQ(processor->gainParameter.value.load(), 1.000000238418579);
    EXPECT_EQ(processor->distanceParameter.defaultValue, 27.4320000001);
    EXPECT_EQ(processor->gainParameter.defaultValue, 1.0);

    // Normalised defaults: (27.432 / 152.4)^0.4 ≈ 0.5036 for distance, (1.5 / 18)^0.5 ≈ 0.2887 for
    // attenuation, and (1 / 10)^0.25 ≈ 0.5623 for gain.
    EXPECT_EQ(processor->hostDistance->getValue(), 0.5036270022392273f);
    EXPECT_EQ(processor->hostDistanceAtt->getValue(), 0.28867512941360474f);
    EXPECT_EQ(processor->hostGain->getValue(), 0.5623348355293274f);

    EXPECT_EQ(processor->hostDistance->getDefaultValue(), 0.5036270022392273f);
    EXPECT_EQ(processor->hostDistanceAtt->getDefaultValue(), 0.28867512941360474f);
    EXPECT_EQ(processor->hostGain->getDefaultValue(), 0.5623348355293274f);
}

TEST_F(HostParameterTest, TextsFollowTheRecordsAndUnits)
{
    struct Case
    {
        UnitSystem units;
        HostParameter* parameter;
        float normalised;
        juce::String text;
    };
    // These are the ends of each range. Gain 0 shows minus infinity dB and gain 1 shows 20 dB.
    // Distance 1 is 152.4 m or 500 ft. Decimals depend on the unit and the size of the value, so 0
    // shows "0.00 m" but the top shows "152.4 m".
    const Case cases[] = {
        { UnitSystem::Imperial, processor->hostGain, 0.0f, minusInfinity + " dB" },
        { UnitSystem::Imperial, processor->hostGain, 1.0f, "20.0 dB" },
        { UnitSystem::Metric, processor->hostDistance, 1.0f, "152.4 m" },
        { UnitSystem::Imperial, processor->hostDistance, 1.0f, "500.0 ft" },
        { UnitSystem::Metric, processor->hostDistance, 0.0f, "0.00 m" },
        { UnitSystem::Imperial, processor->hostDistanceAtt, 1.0f, "18.0 dB" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.parameter->getName(100) << " at " << c.normalised);
        // The unit system stays set between cases, so each case sets its own.
        processor->setUnitSystem(c.units);
        EXPECT_EQ(c.parameter->getText(c.normalised, 3), c.text);
    }
}

// Whatever a parameter shows, typed back (in the editor, or in a host whose text reaches the
// processor through the AAX wrapper) gives the value shown: the gain's "-∞ dB" is silence, not
// unity.
TEST_F(HostParameterTest, EveryShownTextReadsBackToTheValueItShows)
{
    struct Case
    {
        UnitSystem units;
        HostParameter* parameter;
        ProcessorParameter& record;
    };
    const Case cases[] = {
        { UnitSystem::Imperial, processor->hostDistance, processor->distanceParameter },
        { UnitSystem::Metric, processor->hostDistance, processor->distanceParameter },
        { UnitSystem::Imperial, processor->hostDistanceAtt, processor->distanceAttParameter },
        { UnitSystem::Metric, processor->hostDistanceAtt, processor->distanceAttParameter },
        { UnitSystem::Imperial, processor->hostGain, processor->gainParameter },
        { UnitSystem::Metric, processor->hostGain, processor->gainParameter },
    };
    // Every shown text is read back both ways it can reach getValueForText.
    const std::function<juce::String(const juce::String&)> deliveries[] = { asTyped, asTheAaxWrapperPassesIt };
    // 2000 steps sample the normalised range every 0.0005, ends included.
    constexpr int steps = 2000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.parameter->getName(100)
                                        << (c.units == UnitSystem::Metric ? ", metric" : ", imperial"));
        processor->setUnitSystem(c.units);
        std::vector<std::string> mismatches;

        for (int step = 0; step <= steps; ++step)
        {
            const float normalised = static_cast<float>(step) / steps;

            // The host's text of a value, read back through the host's text path.
            const auto shown = c.parameter->getText(normalised, 100);
            for (const auto& deliver : deliveries)
            {
                // The read-back value, shown again, must mean the same number and unit. The
                // rounding in a shown text must not move it onto a different shown value.
                const auto readBack = c.parameter->getText(c.parameter->getValueForText(deliver(shown)), 100);
                if (meaning(readBack) != meaning(shown))
                    mismatches.push_back(shown.toStdString() + " reads back as " + readBack.toStdString());
            }

            // The editor's label text of the stored value, typed back into the label.
            c.parameter->setValue(normalised);
            // setValue has stored the physical value in the record. The record's own valueToText
            // gives the editor's label, which setValueFromLabel reads back.
            const auto labelText = c.record.valueToText(c.record.value.load());
            c.record.setValueFromLabel(labelText);
            const auto labelAgain = c.record.valueToText(c.record.value.load());
            if (meaning(labelAgain) != meaning(labelText))
                mismatches.push_back(labelText.toStdString() + " typed back shows " + labelAgain.toStdString());
        }

        // mismatches.front() is only evaluated when the expectation fails, so an empty list is
        // never read.
        EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " mismatches, the first: " << mismatches.front();
    }
}

TEST_F(HostParameterTest, EverySpellingOfMinusInfinityIsSilence)
{
    // Both signs and the plain word, with and without the unit, must give normalised 0 and a
    // record value of 0.
    for (const auto& text : { minusInfinity + " dB", minusInfinity, juce::String("-inf dB"), juce::String("-inf") })
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(processor->hostGain->getValueForText(text), 0.0f);
        EXPECT_EQ(processor->hostGain->getValueForText(asTheAaxWrapperPassesIt(text)), 0.0f);

        // Gain is moved off zero first, so reading the label has to set the 0 itself.
        processor->hostGain->setValue(0.5f);
        processor->gainParameter.setValueFromLabel(text);
        EXPECT_EQ(processor->gainParameter.value.load(), 0.0);
    }
}

// What a host hands over, also through the AAX wrapper's undecoded bytes: a distance in the unit
// typed whichever system is shown, and U+2212 as a minus.
TEST_F(HostParameterTest, ValueForTextReadsTheUnitTypedAndTheTypographicMinus)
{
    const auto minus = juce::String(juce::CharPointer_UTF8("\xe2\x88\x92"));
    // The normalised value for a distance, (metres / 152.4)^0.4, used to build the expected
    // results.
    const auto distance = [&](double metres) { return static_cast<float>(std::pow(metres / 152.4000000006, 0.4)); };
    struct Case
    {
        UnitSystem units;
        HostParameter* parameter;
        juce::String text;
        float normalised;
    };
    // A unit in the text overrides the shown system, a comma reads as a decimal point, and a bare
    // number is read in the shown system. So "100" under imperial means 100 ft, or 100 /
    // 3.280839895 m, and 0.01 mi is 52.8 ft.
    const Case cases[] = {
        { UnitSystem::Imperial, processor->hostDistance, "100 m", distance(100.0) },
        { UnitSystem::Imperial, processor->hostDistance, "0,1 km", distance(100.0) },
        { UnitSystem::Imperial, processor->hostDistance, "100", distance(100.0 / 3.280839895) },
        { UnitSystem::Metric, processor->hostDistance, "100 ft", distance(100.0 / 3.280839895) },
        { UnitSystem::Metric, processor->hostDistance, "0.01 mi", distance(52.8 / 3.280839895) },
        { UnitSystem::Metric, processor->hostDistance, "100", distance(100.0) },
        { UnitSystem::Metric, processor->hostGain, minus + "6 dB", processor->hostGain->getValueForText("-6 dB") },
        { UnitSystem::Metric, processor->hostGain, minus + juce::String(juce::CharPointer_UTF8("\xe2\x88\x9e")), 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        processor->setUnitSystem(c.units);
        EXPECT_NEAR(c.parameter->getValueForText(c.text), c.normalised, 1e-6f);
        EXPECT_NEAR(c.parameter->getValueForText(asTheAaxWrapperPassesIt(c.text)), c.normalised, 1e-6f);
    }
    // The typographic minus must lower the gain, so it cannot have been read as plus or as zero.
    EXPECT_LT(processor->hostGain->getValueForText(minus + "6 dB"), processor->hostGain->getValueForText("0 dB"));
}

TEST_F(HostParameterTest, CurrentTextsOfAFreshProcessor)
{
    // A fresh processor shows imperial distance, and the default 27.432 m shows as 90.0 ft.
    EXPECT_EQ(processor->hostDistanceAtt->getCurrentValueAsText(), "1.5 dB");
    EXPECT_EQ(processor->hostGain->getCurrentValueAsText(), "0.0 dB");
    EXPECT_EQ(processor->hostDistance->getCurrentValueAsText(), "90.0 ft");
    processor->setUnitSystem(UnitSystem::Metric);
    EXPECT_EQ(processor->hostDistance->getCurrentValueAsText(), "27.4 m");
}

TEST_F(HostParameterTest, SetValueStoresTheClampedPhysicalValueAndKeepsTheNormalisedOne)
{
    processor->hostGain->setValue(1.0f);
    // Normalised 1 is the top of the gain range, 10. getValue returns the normalised value as set.
    EXPECT_EQ(processor->gainParameter.value.load(), 10.0);
    EXPECT_EQ(processor->hostGain->getValue(), 1.0f);

    processor->hostDistance->setValue(0.25f);
    // 0.25 maps to 0.25^2.5 × 152.4 m, stored after a round trip through float.
    EXPECT_EQ(processor->distanceParameter.value.load(),
              static_cast<double>(static_cast<float>(std::pow(0.25, 2.5) * 152.4000000006)));
    EXPECT_EQ(processor->hostDistance->getValue(), 0.25f);
}

TEST_F(HostParameterTest, ValueForTextIsNotClamped)
{
    processor->setUnitSystem(UnitSystem::Metric);
    // (200 / 152.4)^0.4 ≈ 1.1149, so the result lies above 1 and is returned as is.
    EXPECT_NEAR(processor->hostDistance->getValueForText("200"), 1.1148540386655774, 1e-6);
    EXPECT_EQ(processor->hostGain->getValueForText("-inf"), 0.0f);
    EXPECT_EQ(processor->hostDistanceAtt->getValueForText("18 dB"), 1.0f);
}

TEST_F(HostParameterTest, TextsBelowZeroOrNotANumberNeverReachARecordAsNotANumber)
{
    processor->setUnitSystem(UnitSystem::Metric);

    // Below the range: as far below 0 as the text lies below the range (so a host can say so), shown
    // as what it is, and stored as the bottom of the range.
    struct Below
    {
        HostParameter* parameter;
        ProcessorParameter& record;
        const char* text;
        const char* shown;
    };
    for (const auto& c : { Below { processor->hostDistance, processor->distanceParameter, "-5 m", "-5.00 m" },
                           Below { processor->hostDistanceAtt, processor->distanceAttParameter, "-5", "-5.0 dB" } })
    {
        SCOPED_TRACE(c.text);
        const float below = c.parameter->getValueForText(c.text);
        // "-5 m" normalises to -(5 / 152.4)^0.4, mirroring what 5 m would give.
        EXPECT_FLOAT_EQ(below, -static_cast<float>(c.record.toNormalised(5.0)));
        EXPECT_EQ(c.parameter->getText(below, 100), c.shown);
        c.parameter->setValue(below);
        // setValue clamps the below-range value, so the record holds the bottom of the range.
        EXPECT_EQ(c.record.value.load(), 0.0);
    }

    // Not a number, or no value at all: the parameter's present normalised value, so setting it back
    // changes nothing. (An overlong 0 would end the text for a reading by characters: "1 km" is
    // not what was sent.)
    processor->hostDistance->setValue(0.4f);
    const auto before = processor->distanceParameter.value.load();
    for (const char* unreadable : { "nan", "", "far", "5 parsecs", "1\xc0\x80 km" })
    {
        const float reply =
            processor->hostDistance->getValueForText(asTheAaxWrapperPassesIt(juce::String::fromUTF8(unreadable)));
        // Each unreadable text answers with the present 0.4, so setting that answer leaves the
        // record unchanged.
        EXPECT_EQ(reply, 0.4f) << unreadable;
        processor->hostDistance->setValue(reply);
        EXPECT_EQ(processor->distanceParameter.value.load(), before) << unreadable;
    }

    // A not-a-number set directly is ignored, also by what the host reads back.
    const double gainBefore = processor->gainParameter.value.load();
    // A NaN set directly leaves the record unchanged, and getValue does not return NaN either.
    processor->hostGain->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(processor->gainParameter.value.load(), gainBefore);
    EXPECT_FALSE(std::isnan(processor->hostGain->getValue()));
}

TEST(HostParameterWithoutDelegate, AnswersWithFixedValues)
{
    // With a null delegate every query gets a fixed answer (0, "Parameter", "0.0" or an empty
    // label), and setValue has no effect.
    HostParameter parameter("X", "X", 0.5f, nullptr);
    parameter.setValue(0.7f);
    EXPECT_EQ(parameter.getValue(), 0.0f);
    EXPECT_EQ(parameter.getDefaultValue(), 0.0f);
    EXPECT_EQ(parameter.getName(100), "Parameter");
    EXPECT_TRUE(parameter.getLabel().isEmpty());
    EXPECT_EQ(parameter.getText(0.3f, 100), "0.0");
    EXPECT_EQ(parameter.getValueForText("12"), 0.0f);
    EXPECT_EQ(parameter.getCurrentValueAsText(), "0.0");
    EXPECT_EQ(parameter.getNumSteps(), 2);
}
