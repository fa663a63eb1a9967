/*
 * Tests ProcessorParameter on its own: mapping between physical and normalised values per kind,
 * showing values as text in metric or imperial units, reading typed text back, and storing with
 * single-precision rounding and clamping. The fourth constructor argument is the starting value;
 * the NaN test shows that 1.5 survives when every write is refused. Reading text gives a
 * not-a-number for anything unreadable. storeValue and setValueFromLabel then leave the value
 * alone, and setValueFromLabel returns false. Several tests compare with EXPECT_EQ, so they pin
 * exact doubles, including float roundings widened back to double.
 */
#include "processor/ProcessorParameter.h"

#include "tests/support/TypedValues.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace
{
// The text shown for a gain of zero. It is also read back, with or without " dB", as gain 0.
const juce::String minusInfinity = juce::String("-") + juce::String(juce::CharPointer_UTF8("\xe2\x88\x9e"));
// A value cast into ParameterKind that is none of the kinds the other tests name. The tests expect
// zero from its mappings.
const auto unknownKind = static_cast<ParameterKind>(9);

// A parameter of the given kind with the processor's limits for that kind.
struct Record
{
    ParameterKind kind;
    bool imperial;
};

// Every kind gets the same range, 0 to 1000, with a start of 1.0. The conversions under test don't
// use the range, so only stores would clamp to 1000.
std::unique_ptr<ProcessorParameter> makeParameter(Record record)
{
    auto parameter = std::make_unique<ProcessorParameter>(record.kind, 0.0, 1000.0, 1.0);
    parameter->useImperial = record.imperial;
    return parameter;
}
} // namespace

// The mapping ignores the constructor's 0 to 1000 range: Decibels reach 1 at 18 and Length at
// 152.4000000006.
TEST(ProcessorParameter, MapsBetweenPhysicalAndNormalisedPerKind)
{
    struct Case
    {
        ParameterKind kind;
        double physical;
        double normalised;
    };
    // The rows fit these curves. Decibels: the square root of x/18, so 1.5 gives sqrt(1/12) ≈
    // 0.2887. Temperature: (x+30)/80, so 14 gives 0.55. Length: (x/152.4) to the power 0.4, so
    // 27.432 gives 0.18^0.4 ≈ 0.5036. LinearGain: the fourth root of x divided by 1.7783, so 10
    // gives 1.778279/1.7783, just under 1.
    const Case toNormalised[] = {
        { ParameterKind::Decibels, 1.5, 0.28867513459481287 },
        { ParameterKind::Decibels, 18.0, 1.0 },
        { ParameterKind::Fraction, 0.3, 0.3 },
        { ParameterKind::Temperature, 14.0, 0.55 },
        { ParameterKind::Temperature, -30.0, 0.0 },
        { ParameterKind::Percent, 74.0, 0.74 },
        { ParameterKind::Length, 152.4000000006, 1.0 },
        { ParameterKind::Length, 27.4320000001, 0.5036269964911738 },
        { ParameterKind::LinearGain, 1.0, 0.562334814148344 },
        { ParameterKind::LinearGain, 10.0, 0.9999884215480643 },
        { ParameterKind::LinearGain, 0.0, 0.0 },
    };
    for (const auto& c : toNormalised)
    {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " physical " << c.physical);
        ProcessorParameter parameter(c.kind, 0.0, 1000.0, 1.0);
        // An absolute tolerance of 1e-15 here; the way back uses a relative one, since its
        // physical values reach 152.
        EXPECT_NEAR(parameter.toNormalised(c.physical), c.normalised, 1e-15);
    }

    const Case fromNormalised[] = {
        { ParameterKind::Decibels, 4.5, 0.5 },
        { ParameterKind::Fraction, 0.7, 0.7 },
        { ParameterKind::Temperature, 10.0, 0.5 },
        { ParameterKind::Percent, 50.0, 0.5 },
        { ParameterKind::Length, 152.4000000006, 1.0 },
        { ParameterKind::Length, 4.7625000000187505, 0.25 },
        // The way back uses 1.7783 in single precision, so it is not the inverse of the way there.
        { ParameterKind::LinearGain, 10.000464206940158, 1.0 },
        { ParameterKind::LinearGain, 1.0000001055407481, 0.562334814148344 },
    };
    for (const auto& c : fromNormalised)
    {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " normalised " << c.normalised);
        ProcessorParameter parameter(c.kind, 0.0, 1000.0, 1.0);
        EXPECT_NEAR(parameter.fromNormalised(c.normalised), c.physical, 1e-14 * c.physical);
    }
}

// The top of the range must come back bit for bit, or a full-scale host value would store
// something just off the maximum.
TEST(ProcessorParameter, BoundaryMappingsAreExact)
{
    ProcessorParameter length(ParameterKind::Length, 0.0, 152.4000000006, 27.4320000001);
    EXPECT_EQ(length.fromNormalised(1.0), 152.4000000006);

    // The gain's two directions use different constants, so full scale maps above the maximum.
    ProcessorParameter gain(ParameterKind::LinearGain, 0.0, 10.0, 1.0);
    EXPECT_EQ(gain.fromNormalised(1.0), 10.000464206940158);
    // storeValue clamps the 10.000464… overshoot to exactly 10, so the mismatch between the two
    // constants never reaches the stored value.
    gain.storeValue(gain.fromNormalised(1.0));
    EXPECT_EQ(gain.value.load(), 10.0);
}

// The unknown kind still shows the number itself with one decimal. Its text reads as 0, not as a
// not-a-number, so a store from it would not be ignored.
TEST(ProcessorParameter, UnknownKindMapsEverythingToZero)
{
    ProcessorParameter parameter(unknownKind, 0.0, 10.0, 1.0);
    EXPECT_EQ(parameter.toNormalised(5.0), 0.0);
    EXPECT_EQ(parameter.fromNormalised(0.5), 0.0);
    EXPECT_EQ(parameter.displayValue(5.0), 5.0);
    EXPECT_EQ(parameter.valueToText(5.0), "5.0");
    EXPECT_EQ(parameter.textToValue("5"), 0.0);
    EXPECT_TRUE(parameter.unitText().isEmpty());
}

// Physical values below 0 have no normalised value of their own (a root of a negative number): they
// normalise to the bottom. Normalised values below 0 mirror those above, so an out-of-range answer to
// a host reads as the value it stands for, and stores the bottom.
TEST(ProcessorParameter, BelowZeroNormalisesToTheBottomAndBackAsItsMirror)
{
    // A negative value normalises to 0 for Decibels, Length and LinearGain alike.
    for (auto kind : { ParameterKind::Decibels, ParameterKind::Length, ParameterKind::LinearGain })
    {
        SCOPED_TRACE(static_cast<int>(kind));
        ProcessorParameter parameter(kind, 0.0, 10.0, 1.0);
        EXPECT_EQ(parameter.toNormalised(-3.0), 0.0);
    }
    // The mirror is checked only for Decibels and Length, on the Length range.
    for (auto kind : { ParameterKind::Decibels, ParameterKind::Length })
    {
        SCOPED_TRACE(static_cast<int>(kind));
        ProcessorParameter parameter(kind, 0.0, 152.4000000006, 1.0);
        EXPECT_EQ(parameter.fromNormalised(-0.5), -parameter.fromNormalised(0.5));
        EXPECT_TRUE(std::signbit(parameter.fromNormalised(-0.5)));
        EXPECT_FALSE(std::signbit(parameter.fromNormalised(-0.0))) << "no negative zero to show as -0.00";
        // The mirrored negative value clamps to the minimum, 0, when stored.
        parameter.storeValue(parameter.fromNormalised(-0.5));
        EXPECT_EQ(parameter.value.load(), 0.0);
    }
}

// Gain is shown in decibels: 20·log10(0.5) ≈ -6.02 gives "-6.0", and 10 gives "20.0". Metric
// lengths take two decimals below 10 and one from 10 up; 9.999 still shows as "10.00", so the
// choice of decimals is made before rounding. Imperial lengths are shown in feet: 27.432 m ×
// 3.280839895 = 90.0.
TEST(ProcessorParameter, ValueToTextFollowsKindAndUnits)
{
    struct Case
    {
        Record record;
        double physical;
        juce::String text;
    };
    const Case cases[] = {
        { { ParameterKind::LinearGain, true }, 0.0, minusInfinity },
        { { ParameterKind::LinearGain, true }, 1.0, "0.0" },
        { { ParameterKind::LinearGain, true }, 10.0, "20.0" },
        { { ParameterKind::LinearGain, true }, 0.5, "-6.0" },
        { { ParameterKind::Decibels, true }, 1.5, "1.5" },
        { { ParameterKind::Length, false }, 5.0, "5.00" },
        { { ParameterKind::Length, false }, 9.999, "10.00" },
        { { ParameterKind::Length, false }, 10.0, "10.0" },
        { { ParameterKind::Length, false }, 27.4320011138916, "27.4" },
        { { ParameterKind::Length, true }, 27.4320000001, "90.0" },
        { { ParameterKind::Length, true }, 3.0, "9.84" },
        { { ParameterKind::Temperature, true }, 20.0, "68.0" },
        { { ParameterKind::Temperature, false }, 20.0, "20.0" },
        { { ParameterKind::Fraction, true }, 0.25, "25.0" },
        { { ParameterKind::Percent, true }, 74.0, "74.0" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.record.kind) << " imperial "
                                        << c.record.imperial << " physical " << c.physical);
        EXPECT_EQ(makeParameter(c.record)->valueToText(c.physical), c.text);
    }
}

// Typed numbers are read in single precision and then converted in double. "27,4" takes the comma
// as a decimal point and gives the float nearest 27.4. "90" in imperial gives 90 / 3.280839895 =
// 27.4320000001097….
TEST(ProcessorParameter, TextToValueReadsTypedNumbers)
{
    struct Case
    {
        Record record;
        juce::String text;
        double physical;
    };
    const Case cases[] = {
        { { ParameterKind::Length, false }, "27,4", 27.399999618530273 },
        { { ParameterKind::Length, false }, "40 m", 40.0 },
        { { ParameterKind::Length, false }, "  12.5", 12.5 },
        { { ParameterKind::Length, true }, "90", 27.432000000109728 },
        { { ParameterKind::LinearGain, true }, "-inf", 0.0 },
        { { ParameterKind::LinearGain, true }, "-INF", 0.0 },
        { { ParameterKind::LinearGain, true }, minusInfinity, 0.0 },
        { { ParameterKind::LinearGain, true }, minusInfinity + " dB", 0.0 },
        { { ParameterKind::LinearGain, true }, "-inf dB", 0.0 },
        { { ParameterKind::LinearGain, true }, "0 dB", 1.0 },
        { { ParameterKind::LinearGain, true }, " 0 DB ", 1.0 },
        { { ParameterKind::Decibels, true }, "3.5 dB", 3.5 },
        { { ParameterKind::Decibels, true }, "3.5dB", 3.5 },
        { { ParameterKind::Decibels, true }, "2e-1", 0.2f },
        { { ParameterKind::Fraction, true }, "50", 0.5 },
        { { ParameterKind::Percent, true }, "74%", 74.0 },
        { { ParameterKind::Temperature, false }, "20", 20.0 },
        { { ParameterKind::Temperature, true }, "68", 20.0 },
        { { ParameterKind::Temperature, true },
          juce::String::fromUTF8("68 \xc2\xba"
                                 "f"),
          20.0 },
        // Pasted blanks: an ideographic space, a paragraph separator, a narrow no-break space.
        { { ParameterKind::Length, false },
          juce::String::fromUTF8("\xe3\x80\x80"
                                 "40\xe2\x80\xa9"
                                 "m"),
          40.0 },
        { { ParameterKind::Percent, true }, juce::String::fromUTF8("74\xe2\x80\xaf%\xe2\x80\xa8"), 74.0 },
    };
    // Exact comparison, so each expected value is the bit pattern the reading must produce.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.record.kind) << " imperial "
                                        << c.record.imperial << " text '" << c.text << "'");
        EXPECT_EQ(makeParameter(c.record)->textToValue(c.text), c.physical);
    }
}

// A text is a number, at most one unit word of the parameter's kind, and blanks. Anything else reads
// as no value: a not-a-number, which the clamped store ignores. So do bytes that are not the UTF-8
// of characters, as a host may hand them over: an overlong 0 or a stray continuation byte would end
// the text for a reading by characters.
TEST(ProcessorParameter, TextsThatAreNotANumberAndAUnitAreUnreadable)
{
    struct Case
    {
        Record record;
        const char* text;
    };
    const Case cases[] = {
        { { ParameterKind::LinearGain, true }, "" },         { { ParameterKind::LinearGain, true }, "dB" },
        { { ParameterKind::LinearGain, true }, "-6 dB x" },  { { ParameterKind::LinearGain, true }, "6 dBA" },
        { { ParameterKind::LinearGain, true }, "-6 dB dB" }, { { ParameterKind::LinearGain, true }, "nan dB" },
        { { ParameterKind::Decibels, true }, "abc" },        { { ParameterKind::Decibels, true }, "3 m" },
        { { ParameterKind::Decibels, true }, "3 %" },        { { ParameterKind::Decibels, true }, "- 3" },
        { { ParameterKind::Decibels, true }, "3e" },         { { ParameterKind::Percent, true }, "74 dB" },
        { { ParameterKind::Temperature, true }, "" },        { { ParameterKind::Temperature, true }, "20 K" },
        { { ParameterKind::Length, false }, "90 parsecs" },  { { ParameterKind::Length, false }, "90 cm" },
        { { ParameterKind::Length, true }, "90 m garbage" }, { { ParameterKind::Length, true }, "12 inches" },
        { { ParameterKind::Length, true }, "10 m." },        { { ParameterKind::Length, true }, "5 5" },
        { { ParameterKind::Length, true }, "100 kms m" },    { { ParameterKind::Length, true }, "." },
        { { ParameterKind::Length, false }, "1\xc0\x80 m" }, { { ParameterKind::Length, true }, "9 m\xc0\x80x" },
        { { ParameterKind::LinearGain, true }, "-6\x80x" },  { { ParameterKind::Decibels, true }, "3\xc0\x80x" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.record.kind) << " text '" << c.text << "'");
        // Both ways in are checked: the reading gives a not-a-number, and the label setter refuses
        // the text and keeps the start value of 1.0.
        const auto parameter = makeParameter(c.record);
        const auto text = juce::String::fromUTF8(c.text);
        EXPECT_TRUE(std::isnan(parameter->textToValue(text)));
        const double before = parameter->value.load();
        EXPECT_FALSE(parameter->setValueFromLabel(text));
        EXPECT_EQ(parameter->value.load(), before);
    }
}

// A host may set a UTF-8 locale, where the framework's test for a blank takes more characters for
// one than in the C locale: every typed text reads to the same value in both.
TEST(ProcessorParameter, TypedTextsReadTheSameWhateverTheLocale)
{
    // Maps the ids of the TypedValues cases to kinds; cases with other ids are skipped in both
    // passes, which keeps the rows aligned.
    const std::map<std::string, ParameterKind> kinds { { "D", ParameterKind::Length },
                                                       { "DA", ParameterKind::Decibels },
                                                       { "G", ParameterKind::LinearGain } };
    const auto readAll = [&kinds](const char* locale) {
        // setlocale's returned string may be overwritten by the next call, so it is copied before
        // the locale changes.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        // If a locale is missing, this check fails but the reading still runs in the current
        // locale.
        EXPECT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
        std::vector<double> values;
        for (const auto& c : TypedValues::cases())
            if (const auto kind = kinds.find(c.id); kind != kinds.end())
                values.push_back(
                    makeParameter({ kind->second, !c.metric })->textToValue(juce::String::fromUTF8(c.text)));
        // Restores the locale so that later tests read text in the state they started in.
        std::setlocale(LC_ALL, previous.c_str());
        return values;
    };

    const auto inC = readAll("C");
    const auto inUtf8 = readAll("C.UTF-8");
    // Equal counts are checked first, so the indexed comparison below cannot read past either
    // vector.
    ASSERT_EQ(inC.size(), inUtf8.size());

    std::size_t row = 0;
    for (const auto& c : TypedValues::cases())
    {
        if (kinds.count(c.id) == 0)
            continue;
        SCOPED_TRACE(testing::Message() << c.id << (c.metric ? " metric '" : " imperial '") << c.text << "'");
        // A byte comparison treats two not-a-numbers as equal, which == would not, and tells 0.0
        // from -0.0.
        EXPECT_EQ(std::memcmp(&inC[row], &inUtf8[row], sizeof(double)), 0) << inC[row] << " in C, " << inUtf8[row];
        ++row;
    }
}

// A distance named with its unit is that distance in either unit system; a bare number is in the
// unit given for it, else in the units shown. Feet convert exactly as a bare number does while feet
// are shown.
TEST(ProcessorParameter, DistanceTextsAreReadInTheUnitTyped)
{
    // One foot in metres. Every foot and mile row is scaled by this, so "1 mi" is 5280 feet.
    const double feet = 1.0 / 3.280839895;
    struct Case
    {
        juce::String text;
        double metric, imperial;
    };
    const Case cases[] = {
        { "100 m", 100.0, 100.0 },
        { "100m", 100.0, 100.0 },
        { "100 meters", 100.0, 100.0 },
        { "100 Metres", 100.0, 100.0 },
        { "1 km", 1000.0, 1000.0 },
        { "1,5 KM", 1500.0, 1500.0 },
        { "2kms", 2000.0, 2000.0 },
        { "3 kilometers ", 3000.0, 3000.0 },
        { "100 ft", 100.0 * feet, 100.0 * feet },
        { "90 feet", 90.0 / 3.280839895, 90.0 / 3.280839895 },
        { "1 foot", feet, feet },
        { "1 mi", 5280.0 * feet, 5280.0 * feet },
        { "0.5 miles", 2640.0 * feet, 2640.0 * feet },
        { "90", 90.0, 90.0 / 3.280839895 },
        { " 90\t", 90.0, 90.0 / 3.280839895 },
        { "90 ms", 90.0, 90.0 },
        { "1.5e3 FT", 1500.0 * feet, 1500.0 * feet },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Each text is read by a metric and an imperial record. Only bare numbers differ between
        // the two: 90 m against 90 ft.
        EXPECT_NEAR(makeParameter({ ParameterKind::Length, false })->textToValue(c.text), c.metric, 1e-9);
        EXPECT_NEAR(makeParameter({ ParameterKind::Length, true })->textToValue(c.text), c.imperial, 1e-9);
    }

    // A bare number in the unit the editor showed it in, whichever system the record is in.
    const auto metric = makeParameter({ ParameterKind::Length, false });
    // The second argument is the unit the editor showed. A bare number takes that unit, so "1,5"
    // shown in km is 1500 m.
    EXPECT_EQ(metric->textToValue("1,5", "km"), 1500.0);
    EXPECT_NEAR(metric->textToValue("2", "mi"), 10560.0 * feet, 1e-9);
    EXPECT_EQ(metric->textToValue("2 m", "mi"), 2.0) << "a unit typed wins";
    EXPECT_EQ(metric->textToValue("2", "dB"), 2.0) << "not a distance unit: the units shown";
    // A bare number shown in feet is read exactly as a bare number in an imperial record.
    EXPECT_EQ(makeParameter({ ParameterKind::Length, true })->textToValue("90", "ft"),
              makeParameter({ ParameterKind::Length, true })->textToValue("90"));
}

TEST(ProcessorParameter, TypographicMinusIsAMinusInEveryKind)
{
    const auto minus = juce::String(juce::CharPointer_UTF8("\xe2\x88\x92"));
    // -6 dB is 10^(-6/20) ≈ 0.501187 in gain.
    EXPECT_NEAR(makeParameter({ ParameterKind::LinearGain, true })->textToValue(minus + "6 dB"), 0.501187, 1e-6);
    EXPECT_EQ(makeParameter({ ParameterKind::LinearGain, true })->textToValue(minus + "inf"), 0.0);
    EXPECT_EQ(makeParameter({ ParameterKind::Temperature, false })->textToValue(minus + "5"), -5.0);
    // Reading does not clamp: -5 km comes back as -5000, and only a store would clamp it.
    EXPECT_EQ(makeParameter({ ParameterKind::Length, false })->textToValue(minus + "5 km"), -5000.0);
}

TEST(ProcessorParameter, GainTextIsReadInSinglePrecision)
{
    const auto gain = makeParameter({ ParameterKind::LinearGain, true });
    // 6 dB is 10^0.3 ≈ 1.99526. The result equals its own float rounding, which shows the
    // conversion ran in single precision.
    const double sixDecibels = gain->textToValue("6");
    EXPECT_NEAR(sixDecibels, 1.99526231, 1e-6);
    EXPECT_EQ(sixDecibels, static_cast<double>(static_cast<float>(sixDecibels)));
}

TEST(ProcessorParameter, StoreRoundsToSinglePrecisionThenClamps)
{
    ProcessorParameter distance(ParameterKind::Length, 0.0, 152.4000000006, 27.4320000001);
    distance.useImperial = false;

    // 0.1 becomes its float, 0.10000000149011612, before the clamp.
    distance.storeValue(0.1);
    EXPECT_EQ(distance.value.load(), 0.10000000149011612);

    // The limit is stored as it is, not in its single-precision rounding.
    distance.setValueFromLabel("200");
    EXPECT_EQ(distance.value.load(), 152.4000000006);
    distance.setValueFromLabel("-5");
    EXPECT_EQ(distance.value.load(), 0.0);
    // Infinities clamp to the ends of the range like any other out-of-range value.
    distance.setValueFromLabel("inf");
    EXPECT_EQ(distance.value.load(), 152.4000000006);
    distance.setValueFromLabel("-inf");
    EXPECT_EQ(distance.value.load(), 0.0);
}

// An exponent too long for an int once wrapped around to a small value: 1e4294967297 stored
// 3.048 m (as for 10 ft) and 1e2147483648 stored 0.
TEST(ProcessorParameter, HugeExponentsStoreTheEndOfTheRange)
{
    struct Case
    {
        ParameterKind kind;
        double maximum;
        const char* text;
        double stored;
    };
    const Case cases[] = {
        { ParameterKind::Length, 152.4000000006, "1e4294967297", 152.4000000006 },
        { ParameterKind::Length, 152.4000000006, "1e2147483648 ft", 152.4000000006 },
        { ParameterKind::Length, 152.4000000006, "-1e2147483648", 0.0 },
        { ParameterKind::Length, 152.4000000006, "1e-4294967297", 0.0 },
        { ParameterKind::Decibels, 18.0, "1e4294967297 dB", 18.0 },
        { ParameterKind::LinearGain, 10.0, "1e2147483648 dB", 10.0 },
        { ParameterKind::LinearGain, 10.0, "-1e4294967297 dB", 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The start value is 1.0, so each row shows the store reaching the end of the range that
        // the exponent's sign points to, not staying at the start.
        ProcessorParameter parameter(c.kind, 0.0, c.maximum, 1.0);
        parameter.setValueFromLabel(c.text);
        EXPECT_EQ(parameter.value.load(), c.stored);
    }
}

TEST(ProcessorParameter, NotANumberLeavesTheValueAlone)
{
    for (auto kind :
         { ParameterKind::Decibels, ParameterKind::Length, ParameterKind::LinearGain, ParameterKind::Temperature })
    {
        SCOPED_TRACE(static_cast<int>(kind));
        // A not-a-number from the label setter, including a signed one with a unit, and one from a
        // direct store, all leave the start value of 1.5.
        ProcessorParameter parameter(kind, 0.0, 18.0, 1.5);
        parameter.setValueFromLabel("nan");
        parameter.setValueFromLabel("-NaN dB");
        parameter.storeValue(std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(parameter.value.load(), 1.5);
    }
}

TEST(ProcessorParameter, UnitTextFollowsKindAndUnits)
{
    struct Case
    {
        Record record;
        juce::String unit;
    };
    // Gain and Decibels show "dB" in either unit system; Fraction and Percent both show "%".
    const Case cases[] = {
        { { ParameterKind::Length, true }, "ft" },
        { { ParameterKind::Length, false }, "m" },
        { { ParameterKind::Temperature, true },
          juce::String(juce::CharPointer_UTF8("\xc2\xba"
                                              "F")) },
        { { ParameterKind::Temperature, false },
          juce::String(juce::CharPointer_UTF8("\xc2\xba"
                                              "C")) },
        { { ParameterKind::Decibels, true }, "dB" },
        { { ParameterKind::LinearGain, false }, "dB" },
        { { ParameterKind::Fraction, true }, "%" },
        { { ParameterKind::Percent, true }, "%" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.record.kind) << " imperial "
                                        << c.record.imperial);
        EXPECT_EQ(makeParameter(c.record)->unitText(), c.unit);
    }
}

TEST(ProcessorParameter, DisplayValueIsTheNumberShownInTheUsersUnits)
{
    struct Case
    {
        Record record;
        double physical;
        double shown;
    };
    // Gain shows as 20·log10(x): 0.5 gives -6.0206. Imperial length shows 27.4320000001 m ×
    // 3.280839895 ≈ 89.99999999997 ft. Fraction is scaled by 100.
    const Case cases[] = {
        { { ParameterKind::Decibels, true }, 1.5, 1.5 },
        { { ParameterKind::Fraction, true }, 0.25, 25.0 },
        { { ParameterKind::Temperature, true }, 20.0, 67.99999904632568 }, // 1.8 in single precision
        { { ParameterKind::Temperature, false }, 20.0, 20.0 },
        { { ParameterKind::Percent, true }, 74.0, 74.0 },
        { { ParameterKind::Length, true }, 27.4320000001, 89.9999999999681 },
        { { ParameterKind::Length, false }, 27.4320000001, 27.4320000001 },
        { { ParameterKind::LinearGain, true }, 0.5, -6.020599913279624 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.record.kind) << " imperial "
                                        << c.record.imperial << " physical " << c.physical);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so the shown values need not be
        // bit exact.
        EXPECT_DOUBLE_EQ(makeParameter(c.record)->displayValue(c.physical), c.shown);
    }
}
