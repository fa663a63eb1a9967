#pragma once

#include <cstdint>
#include <string>

// A normalised value the output takes from the given sample on (see Renderer).
struct ScheduledSetting
{
    std::uint64_t sample = 0;
    std::string id;
    double normalised = 0.0;
};
