#pragma once

#include <AAX.h>

#include <string>
#include <vector>

// One state chunk of an instance, as the host stores it.
struct SavedChunk
{
    AAX_CTypeID id = 0;
    int32_t version = 0;
    std::string name;
    std::vector<uint8_t> data;

    bool operator==(const SavedChunk&) const = default;
};
