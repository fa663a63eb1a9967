#pragma once

#include <vector>

// The absorption, in dB per metre, at each frequency a filter design samples (j * rate / numTaps for
// j = 0 ... numTaps / 2), kept for one temperature, humidity and whole-number sample rate. While the air and
// the rate stay, a design needs only the distance, so a ramp of the distance costs no absorption
// evaluations; the values are the very doubles evaluating the model would give.
class AbsorptionTable
{
public:
    AbsorptionTable();

    // The values for this air and rate, worked out again only when one of the three changed
    // (compared exactly, as the filter cache compares its keys). Allocates nothing.
    const std::vector<double>& at(double temperature, double humidity, int sampleRate) noexcept;

private:
    std::vector<double> values;
    bool valid = false;
    double temperature = 0.0;
    double humidity = 0.0;
    int sampleRate = 0;
};
