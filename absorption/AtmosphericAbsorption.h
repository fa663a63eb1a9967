#pragma once

// ISO 9613-1 pure-tone absorption of air at the reference pressure, in dB per metre, for one
// temperature and humidity. The terms that do not depend on frequency are worked out once, so a
// filter design evaluates only the frequency-dependent part for each of its frequencies; the
// result is the very same double as evaluating the whole formula at once.
class AtmosphericAbsorption
{
public:
    // temperature in degrees Celsius, humidity in percent relative humidity
    AtmosphericAbsorption(double temperature, double humidity) noexcept;

    // Absorption at `frequency` Hz in dB per metre.
    double atFrequency(double frequency) const noexcept;

private:
    double nitrogenRelaxation; // frN, Hz
    double oxygenRelaxation;   // frO, Hz
    double classicalTerm;      // sqrt(T / 293.15) * 1.84e-11
    double relaxationScale;    // (T / 293.15)^-2.5
    double nitrogenStrength;   // 0.1068 * e^(-3352 / T)
    double oxygenStrength;     // 0.01275 * e^(-2239.1 / T)
};
