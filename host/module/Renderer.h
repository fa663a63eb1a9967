#pragma once

#include "audio/AudioData.h"
#include "PluginInstance.h"
#include "ScheduledSetting.h"

#include <vector>

// Streams audio through an instance block by block, as a host's playback does: scheduled values
// are applied at the start of the block that holds their sample, the effect's requests are applied
// and its packets posted before each block, and the instance gets its idle calls every few
// milliseconds while the render runs.
class Renderer
{
public:
    struct Options
    {
        int blockSize = 512;
        std::vector<ScheduledSetting> scheduled;   // identifiers already checked
        bool showProgress = false;                 // a progress line on stderr for long inputs
    };

    static AudioData render (PluginInstance& instance, const AudioData& input, const Options& options);
};
