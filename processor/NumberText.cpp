#include "processor/NumberText.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <limits>

namespace
{
constexpr auto infinity = std::numeric_limits<double>::infinity();

// Digits beyond these are dropped (after the point) or only counted (before it), as the
// framework's reader does, so every number reads to the same double as it always has.
constexpr int maxSignificantDigits = 18;

// Any exponent beyond the double range means the same; holding the count here keeps it from
// overflowing however many digits a text has.
constexpr long long exponentCeiling = 1'000'000'000;

constexpr long long lowestExponent = std::numeric_limits<double>::min_exponent10 - 1;
constexpr long long highestExponent = std::numeric_limits<double>::max_exponent10 + 1;

using Cursor = juce::String::CharPointerType;

// Typeset text writes its minus as U+2212 ("−6 dB"); it means what '-' means.
bool isMinus(juce::juce_wchar c)
{
    return c == '-' || c == static_cast<juce::juce_wchar>(0x2212);
}

// True when the next three characters spell the lower-case word, in any letter case.
bool startsWithWord(Cursor cursor, const char* word)
{
    for (int i = 0; i < 3; ++i)
        if (juce::CharacterFunctions::toLowerCase(cursor[i]) != static_cast<juce::juce_wchar>(word[i]))
            return false;
    return true;
}

// The first character at or after the cursor that is not a blank.
Cursor afterBlanks(Cursor cursor)
{
    while (NumberText::isBlank(*cursor))
        ++cursor;
    return cursor;
}

// The characters from the cursor to the end of the text (its first character 0), one by one. A
// text that came from outside may hold an overlong 0 ("\xc0\x80"): the framework's string made
// straight from a pointer into it counts its characters up to that 0 but copies its bytes up to
// the last, past the room it made.
juce::String restFrom(Cursor cursor)
{
    juce::String rest;
    for (auto c = cursor.getAndAdvance(); c != 0; c = cursor.getAndAdvance())
        rest += c;
    return rest;
}

// The decimal text of a number, built up for the C library to convert.
class DecimalText
{
public:
    void append(char c) { text[length++] = c; }

    // Exponents reaching here have at most three digits.
    void appendExponent(long long exponent)
    {
        append('e');
        if (exponent < 0)
        {
            append('-');
            exponent = -exponent;
        }
        append(static_cast<char>('0' + exponent / 100));
        append(static_cast<char>('0' + exponent / 10 % 10));
        append(static_cast<char>('0' + exponent % 10));
    }

    double value()
    {
        text[length] = 0;
        // The C locale, whatever the host has set: a decimal point is always '.'.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        return strtod_l(text, nullptr, cLocale);
    }

private:
    // Sign, digits, point, exponent with its sign and three digits, terminator.
    char text[1 + maxSignificantDigits + 1 + 2 + 3 + 1] {};
    int length = 0;
};
} // namespace

double NumberText::leadingDouble(const juce::String& text)
{
    return leadingNumber(text).value;
}

NumberText::Reading NumberText::leadingNumber(const juce::String& text)
{
    auto cursor = afterBlanks(text.getCharPointer());
    DecimalText decimal;
    const auto readTo = [&cursor](double value) { return Reading { true, value, restFrom(cursor) }; };

    bool negative = false;
    if (isMinus(*cursor))
    {
        negative = true;
        decimal.append('-');
        ++cursor;
    }
    else if (*cursor == '+')
    {
        ++cursor;
    }

    if (startsWithWord(cursor, "nan"))
    {
        cursor += 3;
        return readTo(std::numeric_limits<double>::quiet_NaN());
    }

    // "∞" is how the gain shows its bottom; typed back it means what "inf" means.
    if (startsWithWord(cursor, "inf") || *cursor == static_cast<juce::juce_wchar>(0x221e))
    {
        cursor += *cursor == static_cast<juce::juce_wchar>(0x221e) ? 1 : 3;
        return readTo(negative ? -infinity : infinity);
    }

    int significantDigits = 0;
    long long uncountedIntegerDigits = 0;
    bool pointFound = false;
    bool leadingZeros = false;

    for (;;)
    {
        if (cursor.isDigit())
        {
            const auto digit = static_cast<char>(cursor.getAndAdvance());

            if (significantDigits >= maxSignificantDigits)
            {
                if (!pointFound)
                    uncountedIntegerDigits = std::min(uncountedIntegerDigits + 1, exponentCeiling);
                continue;
            }

            if (!pointFound && significantDigits == 0 && digit == '0')
            {
                leadingZeros = true;
                continue;
            }

            decimal.append(digit);
            ++significantDigits;
        }
        else if (!pointFound && *cursor == '.')
        {
            ++cursor;
            decimal.append('.');
            pointFound = true;
        }
        else
        {
            break;
        }
    }

    if (!leadingZeros && significantDigits == 0)
        return {};

    long long exponent = uncountedIntegerDigits;
    const auto digitAt = [&cursor](int offset) { return juce::CharacterFunctions::isDigit(cursor[offset]); };
    const bool hasExponent =
        (*cursor == 'e' || *cursor == 'E') && (digitAt(1) || ((cursor[1] == '-' || cursor[1] == '+') && digitAt(2)));

    if (hasExponent)
    {
        ++cursor;
        bool exponentNegative = false;
        if (*cursor == '-' || *cursor == '+')
            exponentNegative = cursor.getAndAdvance() == '-';

        long long written = 0;
        while (cursor.isDigit())
            written = std::min(written * 10 + static_cast<long long>(cursor.getAndAdvance() - '0'), exponentCeiling);

        exponent += exponentNegative ? -written : written;
    }

    if (exponent < lowestExponent)
        return readTo(negative ? -0.0 : 0.0);
    if (exponent > highestExponent)
        return readTo(negative ? -infinity : infinity);

    if (hasExponent || exponent > 0)
        decimal.appendExponent(exponent);

    return readTo(decimal.value());
}

int NumberText::leadingInt(const juce::String& text)
{
    auto cursor = afterBlanks(text.getCharPointer());

    const bool negative = isMinus(*cursor);
    if (negative)
        ++cursor;

    const long long limit = negative ? -static_cast<long long>(INT_MIN) : static_cast<long long>(INT_MAX);
    long long magnitude = 0;
    while (cursor.isDigit())
        magnitude = std::min(magnitude * 10 + static_cast<long long>(cursor.getAndAdvance() - '0'), limit);

    return static_cast<int>(negative ? -magnitude : magnitude);
}

bool NumberText::isBlank(juce::juce_wchar c)
{
    // Every character a UTF-8 locale takes for a blank (among them the line and paragraph
    // separators U+2028 and U+2029), and the no-break spaces U+00A0, U+2007 and U+202F besides.
    switch (c)
    {
        case ' ':
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
        case 0x00a0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202f:
        case 0x205f:
        case 0x3000: return true;
        default: return c >= 0x2000 && c <= 0x200a;
    }
}

juce::String NumberText::trimmed(const juce::String& text)
{
    const auto start = afterBlanks(text.getCharPointer());
    auto end = start;
    for (auto cursor = start; !cursor.isEmpty();)
        if (!isBlank(cursor.getAndAdvance()))
            end = cursor;
    return { start, end };
}
