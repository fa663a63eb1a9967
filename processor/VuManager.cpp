#include "processor/VuManager.h"

VuManager::VuManager() : levels(numRows)
{
    for (auto& row : levels)
        row.reserve(numMeteredChannels);

    for (int channel = 0; channel < numMeteredChannels; ++channel)
        for (auto& row : levels)
            row.push_back(std::make_unique<std::atomic<double>>(0.0));
}

VuManager::~VuManager()
{
    // Last row first, and within a row the last value first.
    while (!levels.empty())
    {
        auto& row = levels.back();
        while (!row.empty())
            row.pop_back();
        levels.pop_back();
    }
}
