#pragma once

#include <cmath>
#include <vector>

// Texts a user may type for a value, in the editor's value labels or as zunhost's --set-text, and
// what each means. The effect reads them all with one reader, so every way in must agree with this
// table: the editor's labels, the effect's host-facing reader and zunhost.
namespace TypedValues
{
enum class Outcome
{
    reads,      // the value, within the range
    clamped,    // below or beyond the range: the end of the range, and zunhost says so
    unreadable, // the value stays where it was, and zunhost refuses the text
};

struct Case
{
    const char* id; // D, DA, G or MasterBypassID
    bool metric;    // the unit system shown
    const char* text;
    Outcome outcome;
    double stored; // metres, dB or the linear gain (1 for bypass on, 0 for off); the end of the
                   // range when clamped
};

inline constexpr double foot = 1.0 / 3.280839895; // in metres
inline constexpr double longest = 152.4000000006; // the distance's top, in metres

// 10 raised to a twentieth of the number, through single precision as the effect computes it.
inline double gainOf(float decibels)
{
    return static_cast<double>(std::pow(10.0f, decibels / 20.0f));
}

inline const std::vector<Case>& cases()
{
    using enum Outcome;
    static const std::vector<Case> table {
        // Distances, in the unit typed with them in either system, a bare number in the units shown.
        { "D", true, "10 ft ", reads, 10.0 * foot },
        { "D", true, "30 m ", reads, 30.0 },
        { "D", true, " 25 ", reads, 25.0 },
        { "D", true, "0,1 km", reads, 100.0 },
        { "D", true, "0.1km", reads, 100.0 },
        { "D", true, "90 FEET", reads, 90.0 * foot },
        { "D", true, "2e1\tmetres", reads, 20.0 },
        // Pasted text may hold other spaces than the ASCII one (here EM SPACE and NO-BREAK SPACE):
        // they are blanks too, the same in every host, whatever its locale. A zero-width space is not.
        { "D", true,
          "\xe2\x80\x83"
          "30\xe2\x80\x83"
          "m\xe2\x80\x83",
          reads, 30.0 },
        { "D", true,
          "\xc2\xa0"
          "0,1\xc2\xa0"
          "km\xc2\xa0",
          reads, 100.0 },
        { "D", true,
          "10\xe2\x80\x8b"
          "m",
          unreadable, 0.0 },
        { "D", true,
          "5\xc2\xa0"
          "5",
          unreadable, 0.0 },
        { "D", true, "1 mile ", clamped, longest },
        { "D", true,
          "\xe2\x88\x92"
          "5 m",
          clamped, 0.0 },
        { "D", true, "inf", clamped, longest },
        { "D", true, "500 mm", unreadable, 0.0 },
        { "D", true, "100 cm", unreadable, 0.0 },
        { "D", true, "100 m junk", unreadable, 0.0 },
        { "D", true, "10 m.", unreadable, 0.0 },
        { "D", true, "5 5", unreadable, 0.0 },
        { "D", true, "nan", unreadable, 0.0 },
        { "D", true, "", unreadable, 0.0 },
        { "D", true, "m", unreadable, 0.0 },
        { "D", false, "30 m ", reads, 30.0 },
        { "D", false, "1 m", reads, 1.0 },
        { "D", false, "100 Metres", reads, 100.0 },
        { "D", false, "0,01 mi", reads, 52.8 * foot },
        { "D", false, "  90  ", reads, 90.0 * foot }, // the default: it reads as the value already there
        { "D", false, "90ft", reads, 90.0 * foot },
        { "D", false,
          "\xe2\x80\x83"
          "10\xc2\xa0"
          "ft",
          reads, 10.0 * foot },
        { "D", false,
          "\xc2\xa0"
          "20\xe2\x80\x83",
          reads, 20.0 * foot },
        { "D", false, "1 mile ", clamped, longest },
        { "D", false, "100 cm", unreadable, 0.0 },
        { "D", false, "12 inches", unreadable, 0.0 },
        { "D", false, "100 yd", unreadable, 0.0 },
        { "D", false, "100 m junk", unreadable, 0.0 },
        { "D", false, "10 m.", unreadable, 0.0 },
        // Distance attenuation, in dB.
        { "DA", true, "3 dB", reads, 3.0 },
        { "DA", true, "3db", reads, 3.0 },
        { "DA", true, " 2,5 ", reads, 2.5 },
        { "DA", true,
          "\xc2\xa0"
          "3\xe2\x80\x83"
          "dB\xc2\xa0",
          reads, 3.0 },
        { "DA", true, "-3 dB", clamped, 0.0 },
        { "DA", true, "30 dB", clamped, 18.0 },
        { "DA", true, "3 m", unreadable, 0.0 },
        { "DA", true, "3 %", unreadable, 0.0 },
        // Gain, in dB; its bottom is shown as "-∞ dB".
        { "G", true, "-6 dB", reads, gainOf(-6.0f) },
        { "G", true,
          "\xe2\x88\x92"
          "6 dB",
          reads, gainOf(-6.0f) },
        { "G", true, "+3,5 dB", reads, gainOf(3.5f) },
        { "G", true,
          "-6\xc2\xa0"
          "dB",
          reads, gainOf(-6.0f) },
        { "G", true,
          "\xe2\x80\x83-\xe2\x88\x9e\xe2\x80\x83"
          "dB",
          reads, 0.0 },
        { "G", true, "-inf", reads, 0.0 },
        { "G", true, "-\xe2\x88\x9e dB", reads, 0.0 },
        { "G", true, "\xe2\x88\x92\xe2\x88\x9e", reads, 0.0 },
        { "G", true, "30 dB", clamped, 10.0 },
        { "G", true, "-6 dB x", unreadable, 0.0 },
        { "G", true, "6 dBA", unreadable, 0.0 },
        // Bypass: the texts the effect shows for it, or 0 and 1.
        { "MasterBypassID", true, "On", reads, 1.0 },
        { "MasterBypassID", true, " off ", reads, 0.0 },
        { "MasterBypassID", true, "ON", reads, 1.0 },
        { "MasterBypassID", true, "1", reads, 1.0 },
        { "MasterBypassID", true, "0", reads, 0.0 },
        { "MasterBypassID", true, "0.7", unreadable, 0.0 },
        { "MasterBypassID", true, "yes", unreadable, 0.0 },
        { "MasterBypassID", true, "", unreadable, 0.0 },
    };
    return table;
}
} // namespace TypedValues
