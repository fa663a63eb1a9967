/*
 * Holds the fixed table of four units and finds a unit by position or by one of its words; base
 * and large pick by index, so the table's order matters.
 */
#include "processor/DistanceUnits.h"

#include "absorption/PhysicalConstants.h"

double DistanceUnits::Unit::toMetres(double number) const
{
    // Imperial units go to feet first, then to metres: 2 mi is 2 × feetPerMile feet over
    // feetPerMetre.
    return imperial ? number * baseUnits / PhysicalConstants::feetPerMetre : number * baseUnits;
}

const std::vector<DistanceUnits::Unit>& DistanceUnits::all()
{
    static const std::vector<Unit> units {
        { "m", false, 1.0, { "meters", "meter", "metres", "metre", "ms", "m" }, "meters" },
        { "km", false, 1000.0, { "kilometers", "kilometer", "kilometres", "kilometre", "kms", "km" }, "km" },
        { "ft", true, 1.0, { "feet", "foot", "ft" }, "feet" },
        { "mi", true, PhysicalConstants::feetPerMile, { "miles", "mile", "mi" }, "miles" },
    };
    return units;
}

const DistanceUnits::Unit& DistanceUnits::base(bool imperial)
{
    return all()[imperial ? 2 : 0];
}

const DistanceUnits::Unit& DistanceUnits::large(bool imperial)
{
    return all()[imperial ? 3 : 1];
}

const DistanceUnits::Unit* DistanceUnits::named(const juce::String& word)
{
    // Words are stored lower case, so lowering the word makes the match ignore letter case.
    const auto lower = word.toLowerCase();

    for (const auto& unit : all())
        if (unit.words.contains(lower))
            return &unit;

    return nullptr;
}
