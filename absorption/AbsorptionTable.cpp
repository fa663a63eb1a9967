#include "absorption/AbsorptionTable.h"

#include "absorption/AtmosphericAbsorption.h"

AbsorptionTable::AbsorptionTable() : values(257, 0.0)
{
}

const std::vector<double>& AbsorptionTable::at(double newTemperature, double newHumidity, int newSampleRate) noexcept
{
    if (valid && newTemperature == temperature && newHumidity == humidity && newSampleRate == sampleRate)
        return values;

    const AtmosphericAbsorption air(newTemperature, newHumidity);
    const auto rate = static_cast<double>(newSampleRate);
    for (std::size_t j = 0; j < values.size(); ++j)
        values[j] = air.atFrequency((static_cast<double>(j) * 0.001953125) * rate);

    valid = true;
    temperature = newTemperature;
    humidity = newHumidity;
    sampleRate = newSampleRate;
    return values;
}
