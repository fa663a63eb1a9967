#pragma once

#include "PluginInstance.h"
#include "ScheduledSetting.h"
#include "audio/AudioSink.h"
#include "audio/AudioSource.h"

#include <vector>

// Streams audio through an instance block by block, as a host's playback does: scheduled values
// are applied at the start of the block that holds their sample, the effect's requests are applied
// and its packets posted before each block, and the instance gets its idle calls every few
// milliseconds while the render runs. Only a block of audio is held at a time.
class Renderer
{
public:
    struct Options
    {
        int blockSize = 512;
        std::vector<ScheduledSetting> scheduled; // identifiers already checked
        bool showProgress = false;               // a progress line on stderr for long inputs
    };

    // The input's channels go to the instance's inputs and its outputs to the sink, which takes as
    // many channels; returns the number of samples rendered. Throws HostError when the input or
    // the sink fails.
    static std::uint64_t render(PluginInstance& instance, AudioSource& input, AudioSink& output,
                                const Options& options);
};
