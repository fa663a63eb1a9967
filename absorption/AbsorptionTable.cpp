#include "absorption/AbsorptionTable.h"

#include "absorption/AtmosphericAbsorption.h"
#include "absorption/PhysicalConstants.h"

namespace
{
// The design samples the response at multiples of rate / numTaps, up to half the rate.
constexpr std::size_t numFrequencies = PhysicalConstants::numTaps / 2 + 1;
constexpr double frequencyStep = 1.0 / PhysicalConstants::numTaps; // exact: a power of two
} // namespace

AbsorptionTable::AbsorptionTable() : values(numFrequencies, 0.0)
{
}

const std::vector<double>& AbsorptionTable::at(double newTemperature, double newHumidity, int newSampleRate) noexcept
{
    if (valid && newTemperature == temperature && newHumidity == humidity && newSampleRate == sampleRate)
        return values;

    const AtmosphericAbsorption air(newTemperature, newHumidity);
    const auto rate = static_cast<double>(newSampleRate);
    for (std::size_t j = 0; j < values.size(); ++j)
        values[j] = air.atFrequency((static_cast<double>(j) * frequencyStep) * rate);

    valid = true;
    temperature = newTemperature;
    humidity = newHumidity;
    sampleRate = newSampleRate;
    return values;
}
