#pragma once

#include "absorption/PhysicalConstants.h"

#include <vector>

// One designed filter and the inputs it was designed for.
struct FirCacheSlot
{
    bool valid = false;
    std::vector<double> mixedTaps =
        std::vector<double>(PhysicalConstants::numTaps, 0.0); // unmixedTaps mixed with the dry impulse by wet
    std::vector<double> unmixedTaps = std::vector<double>(PhysicalConstants::numTaps, 0.0); // windowed, summing to 1
    double distance = 0.0;
    double temperature = 0.0;
    double humidity = 0.0;
    double wet = 0.0;
};
