// What the harnesses that drive a processor share: one processor for the whole run (building one
// per input would spend the time on filter design instead of the reader under test), and the check
// made after each input: whatever the input said, every parameter stays a finite value within its
// range.
#pragma once

#include "processor/CvZunMusicAudioProcessor.h"
#include "processor/ProcessorParameter.h"

#include <cmath>
#include <cstdlib>

namespace zunfuzz
{
inline CvZunMusicAudioProcessor& sharedProcessor()
{
    static auto* const instance = new CvZunMusicAudioProcessor;
    return *instance;
}

inline void requireWithinRange(const ProcessorParameter& record)
{
    const double value = record.value.load();
    if (!std::isfinite(value) || value < record.minValue || value > record.maxValue)
        std::abort();
}
} // namespace zunfuzz
