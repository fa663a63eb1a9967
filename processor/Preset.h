#pragma once

#include "absorption/PhysicalConstants.h"

#include <string>

struct Preset
{
    std::string name;
    double distance;    // metres
    double gain;        // linear factor
    double distanceAtt; // dB per doubling of distance
};

inline const Preset k_default_preset { "Default", PhysicalConstants::defaultDistance, 1.0, 1.5 };
