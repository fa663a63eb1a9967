#include "processor/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
constexpr double infinity = std::numeric_limits<double>::infinity();

juce::String utf8(const char* text)
{
    return juce::String(juce::CharPointer_UTF8(text));
}

// The same double, bit for bit (so -0.0 differs from 0.0 and NaN equals NaN).
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}
} // namespace

// Every number the framework's reader reads correctly reads to the very same double, so no
// stored state, typed value or feed changes its meaning.
TEST(NumberText, ReadsEveryOrdinaryNumberAsTheFrameworkDoes)
{
    const char* const texts[] = {
        "0",
        "-0",
        "+5",
        "1.5",
        "  90",
        "\t-6 dB",
        "27.4320011138916",
        "1.000000238418579",
        "0.000123",
        ".5",
        "-.25",
        "5.",
        "1e5",
        "2.5E-3x",
        "1e",
        "1e+",
        "1e-",
        "7e+2",
        "00012.50",
        "3..4",
        "123456789012345678901234",    // more digits than are kept before the point
        "0.1234567890123456789012",    // and after it
        "0.0000000000000000000000001", // the reader keeps 18 digits, zeros included
        "1.7976931348623157e308",
        "1e308",
        "1e309",
        "1e310",
        "4.9e-324",
        "2e-308",
        "1e-400",
        "12345678901234567890e290",
        "-1e-330",
        "inf",
        "-INF",
        "Infinity",
        "+inf",
        "nan",
        "-NaN dB",
        "nab",
        "in",
        "",
        "abc",
        "-",
        "+",
        ".",
        "-.",
        "e5",
        " \n 42",
    };

    for (const auto* text : texts)
    {
        SCOPED_TRACE(text);
        const juce::String owned(text);
        auto cursor = owned.getCharPointer();
        const double framework = juce::CharacterFunctions::readDoubleValue(cursor);
        EXPECT_TRUE(sameBits(NumberText::leadingDouble(text), framework))
            << NumberText::leadingDouble(text) << " instead of " << framework;
    }
}

// Where the framework's reader overflows an int and wraps, an exponent or a run of digits of any
// length means what it says: beyond the double range, an infinity or zero.
TEST(NumberText, HugeExponentsAndDigitRunsGiveTheEndOfTheRange)
{
    const auto manyDigits = juce::String::repeatedString("9", 1200);
    const auto tinyFraction = "0." + juce::String::repeatedString("0", 1200) + "1";

    struct Case
    {
        juce::String text;
        double value;
    };
    const Case cases[] = {
        { "1e4294967297", infinity }, // wrapped to 1e1 before
        { "1e2147483648", infinity }, // wrapped to a negative exponent, read 0 before
        { "-1e2147483648", -infinity },
        { "1e99999999999999999999", infinity },
        { "1e-4294967297", 0.0 },
        { "1e-2147483649", 0.0 },
        { "-1e-99999999999999999999", -0.0 },
        { manyDigits, infinity }, // read as a small number before
        { "-" + manyDigits + "e-800", -infinity },
        { manyDigits + "e-1450", std::strtod("999999999999999999e-268", nullptr) },
        { tinyFraction, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.substring(0, 40));
        EXPECT_TRUE(sameBits(NumberText::leadingDouble(c.text), c.value)) << NumberText::leadingDouble(c.text);
    }
}

TEST(NumberText, ReadsTheInfinitySignAsInfinity)
{
    EXPECT_EQ(NumberText::leadingDouble(utf8("-\xe2\x88\x9e dB")), -infinity);
    EXPECT_EQ(NumberText::leadingDouble(utf8("-\xe2\x88\x9e")), -infinity);
    EXPECT_EQ(NumberText::leadingDouble(utf8(" \xe2\x88\x9e")), infinity);
    EXPECT_EQ(NumberText::leadingDouble(utf8("5\xe2\x88\x9e")), 5.0);
}

// Typeset text writes its minus as U+2212; it must not read as a missing number (0) or as plus.
TEST(NumberText, ReadsTheTypographicMinusAsMinus)
{
    EXPECT_EQ(NumberText::leadingDouble(utf8("\xe2\x88\x92"
                                             "6 dB")),
              -6.0);
    EXPECT_EQ(NumberText::leadingDouble(utf8(" \xe2\x88\x92"
                                             "2.5e1")),
              -25.0);
    EXPECT_EQ(NumberText::leadingDouble(utf8("\xe2\x88\x92\xe2\x88\x9e dB")), -infinity);
    EXPECT_EQ(NumberText::leadingInt(utf8("\xe2\x88\x92"
                                          "42")),
              -42);
}

TEST(NumberText, ReadsIntegersHeldToTheIntRange)
{
    struct Case
    {
        const char* text;
        int value;
    };
    const Case cases[] = {
        { "2", 2 },
        { "2x", 2 },
        { " \t-7", -7 },
        { "+2", 0 }, // only a minus is read, as the framework reads it
        { "", 0 },
        { "x2", 0 },
        { "2147483647", INT_MAX },
        { "-2147483648", INT_MIN },
        { "2147483648", INT_MAX },
        { "4294967298", INT_MAX }, // wrapped to 2 before
        { "-99999999999999999999", INT_MIN },
        { "\xc2\xa0\xe2\x80\x83"
          "3",
          3 }, // pasted blanks: NO-BREAK SPACE, EM SPACE
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberText::leadingInt(utf8(c.text)), c.value);
    }
}
