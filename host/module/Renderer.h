#pragma once

#include "PluginInstance.h"
#include "ScheduledSetting.h"
#include "audio/AudioSink.h"
#include "audio/AudioSource.h"

#include <vector>

// Streams audio through an instance block by block, as a host's bounce does: the effect's requests
// are applied and its packets posted before each block, and the instance gets its idle calls every
// few milliseconds while the render runs. Only a block of audio is held at a time.
//
// The render is in time with its input, as a host's delay compensation makes it: the instance first
// plays a silent pre-roll, unheard, so that the values it was given before the render hold from the
// first sample; then output sample n is the effect's answer to input sample n. The latency the effect
// reported is dropped from the start of its output and fed as silence after the input, so the output
// is exactly as long as the input and keeps all of its end.
//
// A scheduled value shows in the output from its own sample on, at any block size. The effect takes a
// value at the end of the block it arrives in and ramps from there, starting at the old value; so the
// value arrives in a block cut short to end a sample before the effect's own sample (the output's
// plus the latency), and the output first moves at the sample itself. An offline instance may take a
// value at once instead, from the start of its block: there the value arrives in a block of one
// sample that ends at the effect's own sample, which puts the change a sample early when it is taken
// at once and a sample late when it is ramped.
class Renderer
{
public:
    struct Options
    {
        int blockSize = 512;
        std::vector<ScheduledSetting> scheduled; // identifiers already checked; samples of the input
        bool showProgress = false;               // for long inputs, a line on stderr updated in place: for a terminal
    };

    // The pre-roll: a block and then a quarter of a second, far longer than an effect takes to settle at
    // values set before it plays (this one ramps over 100 ms).
    static std::uint64_t preRollFrames(double sampleRate, int blockSize) noexcept;

    // The input's channels go to the instance's inputs and its outputs to the sink, which takes as
    // many channels; returns the number of samples rendered. Throws HostError when the input or
    // the sink fails.
    static std::uint64_t render(PluginInstance& instance, AudioSource& input, AudioSink& output,
                                const Options& options);

private:
    // A scheduled value and the block it arrives in: the one that ends at `end`, in the effect's own
    // samples, and (when cutBefore is not 0) begins at cutBefore.
    struct HandOver
    {
        std::uint64_t end = 0;
        std::uint64_t cutBefore = 0;
        const ScheduledSetting* setting = nullptr;
    };

    // In the order they arrive.
    static std::vector<HandOver> handOvers(const std::vector<ScheduledSetting>& scheduled, std::uint64_t latency,
                                           bool offline);
};
