#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The distance units a user may name after a number, in either unit system, and the ones the
// editor shows: "100 m" means 100 metres whether feet or metres are shown.
class DistanceUnits
{
public:
    struct Unit
    {
        juce::String name;
        bool imperial;                   // counted in feet, else in metres
        double baseUnits;                // feet or metres in one of this unit
        juce::Array<juce::String> words; // lower case, ending with name
        juce::String shownWord;          // how the editor's display writes it

        // Through the unit's own system, so a number of feet converts exactly as a number typed
        // while feet are shown.
        double toMetres(double number) const;
    };

    // Metres, kilometres, feet and miles.
    static const std::vector<Unit>& all();

    // The unit a distance is counted in (feet or metres) and the larger one shown from a whole one
    // of it on (miles or kilometres).
    static const Unit& base(bool imperial);
    static const Unit& large(bool imperial);

    // The unit one of whose words this is, in any letter case, or null.
    static const Unit* named(const juce::String& word);
};
