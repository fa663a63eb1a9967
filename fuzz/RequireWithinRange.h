// The check the processor harnesses make after each input: whatever the input said, every
// parameter the processor holds stays a finite value within its range.
#pragma once

#include "processor/ProcessorParameter.h"

#include <cmath>
#include <cstdlib>

namespace zunfuzz
{
inline void requireWithinRange(const ProcessorParameter& record)
{
    const double value = record.value.load();
    if (!std::isfinite(value) || value < record.minValue || value > record.maxValue)
        std::abort();
}
} // namespace zunfuzz
