#pragma once

#include <string>

struct Preset
{
    std::string name;
    double distance;    // metres
    double gain;        // linear factor
    double distanceAtt; // dB per doubling of distance
};

// 90 ft expressed in metres to ten decimals, hence 27.4320000001 rather than 27.432.
inline const Preset k_default_preset { "Default", 27.4320000001, 1.0, 1.5 };
