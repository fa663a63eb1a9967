#include "processor/ProcessorParameter.h"

#include "processor/DistanceUnits.h"
#include "processor/NumberText.h"
#include "processor/SinglePrecision.h"

#include "absorption/PhysicalConstants.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr double lengthScale = 152.4000000006;              // 500 ft in metres
constexpr double gainScale = 1.7783;                        // towards normalised
constexpr double gainScaleSingle = 1.7783000469207764;      // back from normalised: 1.7783f
constexpr double fahrenheitPerCelsius = 1.7999999523162842; // 1.8f
constexpr double decibelsRange = 18.0;

const juce::String& infinityText()
{
    static const juce::String text = juce::String("-") + juce::String(juce::CharPointer_UTF8("\xe2\x88\x9e"));
    return text;
}

// Roots and fractional powers of negative numbers have no real value; the bottom of the range
// stands in for anything below it.
double nonNegative(double x)
{
    return x < 0.0 ? 0.0 : x;
}
} // namespace

ProcessorParameter::ProcessorParameter(ParameterKind parameterKind, double minimum, double maximum,
                                       double defaultPhysical)
    : value(defaultPhysical),
      minValue(minimum),
      maxValue(maximum),
      defaultValue(defaultPhysical),
      kind(parameterKind)
{
}

double ProcessorParameter::toNormalised(double physical) const
{
    switch (kind)
    {
        case ParameterKind::Decibels: return std::sqrt(nonNegative(physical) / decibelsRange);
        case ParameterKind::Fraction: return physical;
        case ParameterKind::Temperature: return (physical + 30.0) / 80.0;
        case ParameterKind::Percent: return physical / 100.0;
        case ParameterKind::Length: return std::pow(nonNegative(physical) / lengthScale, 0.4);
        case ParameterKind::LinearGain: return std::pow(nonNegative(physical), 0.25) / gainScale;
    }
    return 0.0;
}

double ProcessorParameter::fromNormalised(double normalised) const
{
    switch (kind)
    {
        // Below 0 the mirror of above, so a value below the range reads as one (and stores the bottom).
        case ParameterKind::Decibels:
            return normalised < 0.0 ? -((normalised * normalised) * decibelsRange)
                                    : (normalised * normalised) * decibelsRange;
        case ParameterKind::Fraction: return normalised;
        case ParameterKind::Temperature: return normalised * 80.0 - 30.0;
        case ParameterKind::Percent: return normalised * 100.0;
        case ParameterKind::Length:
            return normalised < 0.0 ? -(std::pow(-normalised, 2.5) * lengthScale)
                                    : std::pow(normalised, 2.5) * lengthScale;
        case ParameterKind::LinearGain:
        {
            const double a = normalised * gainScaleSingle;
            return a * (a * (a * a));
        }
    }
    return 0.0;
}

double ProcessorParameter::displayValue(double physical) const
{
    switch (kind)
    {
        case ParameterKind::Fraction: return physical * 100.0;
        case ParameterKind::Temperature: return useImperial ? physical * fahrenheitPerCelsius + 32.0 : physical;
        case ParameterKind::Length: return useImperial ? physical * PhysicalConstants::feetPerMetre : physical;
        case ParameterKind::LinearGain: return 20.0 * std::log10(physical);
        case ParameterKind::Decibels:
        case ParameterKind::Percent: break;
    }
    return physical;
}

void ProcessorParameter::storeValue(double physical)
{
    if (std::isnan(physical))
        return;

    // The rounded value, then each limit, stored once: a reader on another thread (the audio
    // thread above all) never sees a value beyond the limits, such as an infinite distance on its
    // way to being clamped, which would make the filter's output not a number.
    double limited = throughSinglePrecision(physical);
    if (maxValue < limited)
        limited = maxValue;
    if (minValue > limited)
        limited = minValue;
    value.store(limited);
}

juce::String ProcessorParameter::valueToText(double physical) const
{
    if (kind == ParameterKind::LinearGain && physical == 0.0)
        return infinityText();

    const float shown = static_cast<float>(displayValue(physical));
    const bool shortLength = kind == ParameterKind::Length && shown < 10.0f;
    return juce::String::formatted(shortLength ? "%.2f" : "%.1f", static_cast<double>(shown));
}

double ProcessorParameter::textToValue(juce::String text, const juce::String& bareUnit) const
{
    constexpr auto unreadable = std::numeric_limits<double>::quiet_NaN();

    // A host's text may hold an overlong form, such as "\xc0\x80" for a 0, which every reading
    // by characters takes for the end: "10\xc0\x80 m" would read as a bare 10. Only a text whose
    // bytes are the UTF-8 of its characters is read.
    if (juce::CharPointer_UTF8::getBytesRequiredFor(text.getCharPointer()) != std::strlen(text.toRawUTF8()))
        return unreadable;

    const auto reading = NumberText::leadingNumber(text.replace(",", "."));
    const auto word = NumberText::trimmed(reading.rest);
    if (!reading.found || std::isnan(reading.value))
        return unreadable;

    const float number = static_cast<float>(reading.value);

    if (kind == ParameterKind::Length)
    {
        // A unit named after the number is the one meant, whichever system is shown.
        const auto* unit = DistanceUnits::named(word.isEmpty() ? bareUnit : word);
        if (unit == nullptr && word.isEmpty())
            unit = &DistanceUnits::base(useImperial);
        return unit != nullptr ? unit->toMetres(number) : unreadable;
    }

    if (word.isNotEmpty() && !word.equalsIgnoreCase(unitText()))
        return unreadable;

    switch (kind)
    {
        case ParameterKind::Decibels:
        case ParameterKind::Percent: return number;
        case ParameterKind::Fraction: return static_cast<double>(number) / 100.0;
        case ParameterKind::Temperature:
            return useImperial ? static_cast<double>((number - 32.0f) / 1.8f) : static_cast<double>(number);
        case ParameterKind::LinearGain: return static_cast<double>(std::pow(10.0f, number / 20.0f));
        case ParameterKind::Length: break;
    }
    return 0.0;
}

bool ProcessorParameter::setValueFromLabel(juce::String text, const juce::String& bareUnit)
{
    const double physical = textToValue(std::move(text), bareUnit);
    storeValue(physical);
    return !std::isnan(physical);
}

juce::String ProcessorParameter::unitText() const
{
    switch (kind)
    {
        case ParameterKind::Decibels:
        case ParameterKind::LinearGain: return "dB";
        case ParameterKind::Fraction:
        case ParameterKind::Percent: return "%";
        case ParameterKind::Temperature:
            return juce::String(juce::CharPointer_UTF8("\xc2\xba")) + (useImperial ? "F" : "C");
        case ParameterKind::Length: return useImperial ? "ft" : "m";
    }
    return {};
}
