#pragma once

#include <cstdint>
#include <string>

// A normalised value to apply at the start of the block that holds the given sample.
struct ScheduledSetting
{
    std::uint64_t sample = 0;
    std::string id;
    double normalised = 0.0;
};
