#pragma once

#include <atomic>
#include <memory>
#include <vector>

// The meter store between the audio thread and the editor. Row outputRow holds the latest
// block's peak of output channels 0..15: the audio thread overwrites each entry once per block,
// the editor takes it by exchanging it with 0. Row 0 is kept unused so the row index the editor
// reads stays the same.
class VuManager
{
public:
    static constexpr int numRows = 2;
    static constexpr int outputRow = 1;
    static constexpr int numMeteredChannels = 16;

    VuManager();
    ~VuManager();

    VuManager(const VuManager&) = delete;
    VuManager& operator=(const VuManager&) = delete;

    std::vector<std::vector<std::unique_ptr<std::atomic<double>>>> levels;
};
