#pragma once

#include <cstdint>

// How distances are shown to the user; kept per user in the settings file.
enum class UnitSystem : std::int32_t
{
    Imperial = 0,
    Metric = 1,
};
