#include "processor/DistanceUnits.h"

#include "absorption/PhysicalConstants.h"

double DistanceUnits::Unit::toMetres(double number) const
{
    return imperial ? number * baseUnits / PhysicalConstants::feetPerMetre : number * baseUnits;
}

double DistanceUnits::Unit::inBaseUnitsOf(bool imperialSystem) const
{
    if (imperial == imperialSystem)
        return baseUnits;
    return imperial ? baseUnits / PhysicalConstants::feetPerMetre : baseUnits * PhysicalConstants::feetPerMetre;
}

const std::vector<DistanceUnits::Unit>& DistanceUnits::all()
{
    static const std::vector<Unit> units {
        { "m", false, 1.0, { "meters", "meter", "metres", "metre", "ms", "m" } },
        { "km", false, 1000.0, { "kilometers", "kilometer", "kilometres", "kilometre", "kms", "km" } },
        { "ft", true, 1.0, { "feet", "foot", "ft" } },
        { "mi", true, PhysicalConstants::feetPerMile, { "miles", "mile", "mi" } },
    };
    return units;
}

const DistanceUnits::Unit* DistanceUnits::namedAfterNumber(const juce::String& text)
{
    const auto lower = text.trimEnd().toLowerCase();
    const Unit* named = nullptr;
    int longest = 0;

    for (const auto& unit : all())
        for (const auto& word : unit.words)
        {
            if (word.length() <= longest || !lower.endsWith(word))
                continue;

            // "100 kms" ends in "ms" too, but that word follows a letter.
            const auto before = lower.dropLastCharacters(word.length()).getLastCharacter();
            if (juce::CharacterFunctions::isDigit(before) || before == '.' || before == ' ' || before == '\t')
            {
                named = &unit;
                longest = word.length();
            }
        }

    return named;
}
