#pragma once

#include <juce_core/juce_core.h>

// Reads the number at the start of a text that came from outside: typed by a user, handed over
// by a host, stored in a saved state or served in the update feed. Numbers read exactly as the
// framework's own reader reads them, but an exponent or a run of digits of any length gives the
// value it stands for (an infinity or zero beyond the double range), never a wrapped one.
class NumberText
{
public:
    // Blanks skipped, an optional sign ('-' or U+2212 for minus), then digits with at most one decimal point and an
    // optional exponent; or "inf", "nan" in any letter case, or "∞". Reading stops at the first
    // character that cannot continue the number. A text without a number reads 0.
    static double leadingDouble(const juce::String& text);

    // The number at the start of a text as leadingDouble reads it, and what follows it. An "e" is
    // part of the number only when digits follow it (with or without a sign).
    struct Reading
    {
        bool found = false; // false: the text does not begin with a number (value 0)
        double value = 0.0;
        juce::String rest;
    };
    static Reading leadingNumber(const juce::String& text);

    // Blanks skipped, an optional minus ('-' or U+2212), then decimal digits; 0 without digits. A value
    // beyond int gives the nearest end of int.
    static int leadingInt(const juce::String& text);

    // What separates a number, a unit and the text's ends: the ASCII blanks and the Unicode space
    // separators a user may paste, no-break ones included. Fixed, where the framework's own test
    // follows the locale the host has set, so a text reads the same in every host.
    static bool isBlank(juce::juce_wchar c);

    // The text without the blanks at either end.
    static juce::String trimmed(const juce::String& text);
};
