// The host interface's byte string.
#include "AAX_CString.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>

namespace
{
TEST(String, NullAndCopiesAndAssignments)
{
    // A null pointer builds an empty string whose Get returns "" rather than null.
    const AAX_CString empty(static_cast<const char*>(nullptr));
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_STREQ(empty.Get(), "");

    AAX_CString text("Distance");
    const AAX_CString copy(text);
    AAX_IString& asInterface = text;
    const AAX_CString fromInterface(asInterface);
    EXPECT_STREQ(copy.Get(), "Distance");
    EXPECT_STREQ(fromInterface.Get(), "Distance");

    AAX_CString target("old");
    AAX_IString& targetInterface = target;
    // Assignment through the interface reference reaches AAX_CString's own copy of the text.
    targetInterface = asInterface;
    EXPECT_STREQ(target.Get(), "Distance");
    targetInterface = "Gain";
    EXPECT_STREQ(target.CString(), "Gain");
    target.Set("x");
    EXPECT_EQ(target.Length(), 1u);
    target.Clear();
    EXPECT_EQ(target.Length(), 0u);
    // MaxLength is a fixed value, independent of the text held.
    EXPECT_EQ(text.MaxLength(), 4294967294u);
}

// A host's own string that has no text yet.
struct TextlessHostString : AAX_IString
{
    // Get returns null, which copying and assignment in AAX_CString must cope with.
    uint32_t Length() const override { return 0; }
    uint32_t MaxLength() const override { return 0; }
    const char* Get() const override { return nullptr; }
    void Set(const char*) override {}
    AAX_IString& operator=(const AAX_IString&) override { return *this; }
    AAX_IString& operator=(const char*) override { return *this; }
};

// A host string with no text copies and assigns as "" instead of failing.
TEST(String, AHostStringWithoutTextCopiesAsEmpty)
{
    const TextlessHostString host;
    const AAX_CString copy(host);
    EXPECT_STREQ(copy.Get(), "");
    AAX_CString target("old");
    static_cast<AAX_IString&>(target) = host;
    EXPECT_STREQ(target.Get(), "");
}

TEST(String, EraseAndSubString)
{
    struct Case
    {
        uint32_t pos, count;
        const char* left;
    };
    // Each erase starts from "abcdef". A count past the end cuts to the end ({2,5} leaves "ab"),
    // and a position at the end erases nothing ({6,3}).
    const Case erases[] = {{2, 5, "ab"}, {5, 1, "abcde"}, {0, 6, ""}, {6, 3, "abcdef"}, {1, 2, "adef"}};
    for (const Case& c : erases)
    {
        AAX_CString text("abcdef");
        text.Erase(c.pos, c.count);
        EXPECT_STREQ(text.Get(), c.left) << c.pos << "," << c.count;
    }

    const AAX_CString text("abcdef");
    // The count is clamped to the text ({4,10} gives "ef"), and a position at the end or a count
    // of 0 gives "". Each case starts from "previous", so every call is shown to overwrite out.
    const Case subs[] = {{1, 3, "bcd"}, {4, 10, "ef"}, {6, 2, ""}, {0, 0, ""}};
    for (const Case& c : subs)
    {
        AAX_CString out("previous");
        text.SubString(c.pos, c.count, &out);
        EXPECT_STREQ(out.Get(), c.left) << c.pos << "," << c.count;
    }
}

TEST(String, AppendNumberAppendsFixedDecimals)
{
    struct Case
    {
        const char* start;
        double value;
        int precision;
        const char* result;
    };
    // Precision is the number of decimals. For example, 0.0005 to 3 decimals gives "0.001", 0.75
    // to 0 decimals gives "1", and -1e-9 keeps its minus sign as "-0.000".
    const Case cases[] = {
        {"x=", 2.0, 3, "x=2.000"},        {"", 0.5, 3, "0.500"}, {"", -0.25, 1, "-0.2"},   {"", 0.0005, 3, "0.001"},
        {"", 1234567.0, 2, "1234567.00"}, {"", 0.75, 0, "1"},    {"", -1e-9, 3, "-0.000"},
    };
    for (const Case& c : cases)
    {
        AAX_CString text(c.start);
        text.AppendNumber(c.value, c.precision);
        EXPECT_STREQ(text.Get(), c.result) << c.value;
    }
}

// A host may set a global locale whose decimal separator is a comma; the texts must not follow it.
TEST(String, NumbersIgnoreTheGlobalLocale)
{
    struct CommaDecimals : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };
    // The previous global locale is kept and restored before any check, so a failure here cannot
    // leave later tests running with comma decimals.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    AAX_CString text;
    text.AppendNumber(0.5, 3);
    double value = 0.0;
    const bool parsed = AAX_CString("1.5").ToDouble(&value);
    std::locale::global(previous);
    EXPECT_STREQ(text.Get(), "0.500");
    EXPECT_TRUE(parsed);
    EXPECT_EQ(value, 1.5);
}

TEST(String, ToDoubleReadsALeadingNumber)
{
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    // A number may follow leading blanks, and trailing text is ignored. Empty or blank text, a
    // leading word, and an overflowing "1e999" fail. Since value starts at 99, these cases also
    // show that failure writes 0.0.
    const Case cases[] = {
        {"1.5 m", true, 1.5}, {"  -2e3x", true, -2000.0}, {"+.25", true, 0.25}, {"", false, 0.0},
        {"dB 3", false, 0.0}, {"1e999", false, 0.0},      {"   ", false, 0.0},  {"7", true, 7.0},
    };
    for (const Case& c : cases)
    {
        double value = 99.0;
        EXPECT_EQ(AAX_CString(c.text).ToDouble(&value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(String, ComparisonStopsAtTheFirstNul)
{
    AAX_CString a("ab");
    AAX_CString b("ab");
    b.Set("abX");
    // Writing a NUL through operator[] leaves "ab\0" in b, and the comparisons treat it as "ab".
    b[2] = '\0'; // the bytes after it no longer count
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != "abc");
    EXPECT_FALSE(a != "ab");
    EXPECT_TRUE(AAX_CString("a") != AAX_CString("b"));
}
} // namespace
