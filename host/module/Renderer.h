#pragma once

#include "PluginInstance.h"
#include "ScheduledSetting.h"
#include "audio/AudioSink.h"
#include "audio/AudioSource.h"

#include <vector>

// Streams audio through an instance block by block, as a host's bounce does: scheduled values are
// applied at the start of the block that holds their sample, the effect's requests are applied and
// its packets posted before each block, and the instance gets its idle calls every few milliseconds
// while the render runs. Only a block of audio is held at a time.
//
// The render is in time with its input, as a host's delay compensation makes it: the instance first
// plays a silent pre-roll, unheard, so that the values it was given before the render hold from the
// first sample; then output sample n is the effect's answer to input sample n. The latency the effect
// reported is dropped from the start of its output and fed as silence after the input, so the output
// is exactly as long as the input and keeps all of its end.
class Renderer
{
public:
    struct Options
    {
        int blockSize = 512;
        std::vector<ScheduledSetting> scheduled; // identifiers already checked; samples of the input
        bool showProgress = false;               // a progress line on stderr for long inputs
    };

    // The pre-roll: a block and then a quarter of a second, far longer than an effect takes to settle at
    // values set before it plays (this one ramps over 100 ms).
    static std::uint64_t preRollFrames(double sampleRate, int blockSize) noexcept;

    // The input's channels go to the instance's inputs and its outputs to the sink, which takes as
    // many channels; returns the number of samples rendered. Throws HostError when the input or
    // the sink fails.
    static std::uint64_t render(PluginInstance& instance, AudioSource& input, AudioSink& output,
                                const Options& options);
};
