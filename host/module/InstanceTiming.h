#pragma once

#include "PluginInstance.h"

#include <cstdint>

// What an instance says of its timing: the latency it reports to the host's controller, and how many
// samples its answer to an impulse lasts past the impulse once that latency is compensated.
struct InstanceTiming
{
    int32_t latencySamples = 0;
    std::uint64_t tailSamples = 0;

    // Renders an impulse through the instance at its current values, which leaves it changed.
    static InstanceTiming of(PluginInstance& instance, double sampleRate);
};
