/*
 * Works out, for one temperature and humidity, the terms of air absorption that do not depend on
 * frequency, so atFrequency evaluates only the frequency part.
 */
#include "absorption/AtmosphericAbsorption.h"

#include <cmath>

AtmosphericAbsorption::AtmosphericAbsorption(double temperature, double humidity) noexcept
{
    // The model works in kelvin.
    const double T = temperature + 273.15;

    // Saturation vapour pressure over water relative to the reference pressure (Goff-Gratch),
    // giving the molar concentration of water vapour h in percent.
    const double r = 273.16 / T;
    double c = (1.0 - r) * 10.79586 + std::log10(T / 273.16) * (-5.02808);
    c = c + (std::pow(10.0, -4.0) * 1.50474) * (1.0 - std::pow(10.0, (T / 273.16 + (-1.0)) * (-8.29692)));
    c = c + (std::pow(10.0, -4.0) * (-4.2873)) * (1.0 - std::pow(10.0, (r + (-1.0)) * (-4.76955)));
    const double h = std::pow(10.0, c + (-2.2195983)) * humidity;

    // Both relaxation frequencies rise with the vapour concentration h. At h = 0 the oxygen one is
    // 24 Hz, and at 20 degrees C the nitrogen one is 9 Hz.
    oxygenRelaxation = ((h + 0.02) * (h * (std::pow(10.0, 4.0) * 4.04))) / (h + 0.391) + 24.0;

    const double q = 293.15 / T;
    nitrogenRelaxation =
        std::sqrt(q) * (std::exp((std::pow(q, 0.3333333333333333) + (-1.0)) * (-4.17)) * (h * 280.0) + 9.0);

    classicalTerm = std::sqrt(T / 293.15) * (std::pow(10.0, -11.0) * 1.84);
    relaxationScale = std::pow(T / 293.15, -2.5);
    nitrogenStrength = 0.1068 * std::exp(-3352.0 / T);
    oxygenStrength = 0.01275 * std::exp(-2239.1 / T);
}

double AtmosphericAbsorption::atFrequency(double frequency) const noexcept
{
    // At f = fr, a relaxation term's denominator doubles, halving its 0 Hz value: with fr = 24 Hz,
    // 24 + 576 / 24 = 48 against 24.
    const double f2 = frequency * frequency;
    // 8.685889638065037 = 20 / ln 10, turning nepers into decibels.
    return (f2 * 8.685889638065037)
         * (classicalTerm
            + relaxationScale
                  * (nitrogenStrength / (nitrogenRelaxation + f2 / nitrogenRelaxation)
                     + oxygenStrength / (oxygenRelaxation + f2 / oxygenRelaxation)));
}
