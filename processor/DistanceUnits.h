#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The distance units a user may name after a number, in either unit system: the editor's labels
// offer them and a distance's text is read in them, so "100 m" means 100 metres whether feet or
// metres are shown.
class DistanceUnits
{
public:
    struct Unit
    {
        juce::String name;
        bool imperial;                   // counted in feet, else in metres
        double baseUnits;                // feet or metres in one of this unit
        juce::Array<juce::String> words; // lower case, ending with name

        // Each through the unit's own system, so a number of feet converts exactly as a number
        // typed while feet are shown.
        double toMetres(double number) const;
        double inBaseUnitsOf(bool imperialSystem) const;
    };

    // Metres, kilometres, feet and miles.
    static const std::vector<Unit>& all();

    // The unit a text names after its number ("2 km", "2km", "5 Feet"), or null when it ends in
    // none of the words. The word must follow a blank or the number itself.
    static const Unit* namedAfterNumber(const juce::String& text);
};
