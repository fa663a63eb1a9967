/*
 * Keeps one value moving along a straight line towards its target. setTarget only records a
 * target. advance, called once per block, first moves the value and then starts the ramp towards
 * any recorded target.
 */
#include "absorption/RampedValue.h"

#include <cmath>

void RampedValue::setTarget(double value) noexcept
{
    pending = true;
    pendingValue = value;
}

void RampedValue::setTargetIfNew(double value) noexcept
{
    // Compares with the pending value when one waits, else with the current target.
    if (value != (pending ? pendingValue : target))
        setTarget(value);
}

void RampedValue::snapTo(double value) noexcept
{
    target = value;
    current = value;
    step = 0.0;
}

double RampedValue::valueAfter(int numSamples) const noexcept
{
    if (step == 0.0 || numSamples == 0)
        return current;

    const double value = step * static_cast<double>(numSamples) + current;
    if ((step > 0.0 && value >= target) || (step < 0.0 && value <= target))
        return target;
    return value;
}

void RampedValue::advance(int numSamples) noexcept
{
    if (step != 0.0)
    {
        // At 48 kHz a ramp from 0 to 1 has step 1/4800, so one 512-sample block ends at 512/4800.
        current = step * static_cast<double>(numSamples) + current;
        if ((step > 0.0 && current >= target) || (step < 0.0 && current <= target))
        {
            current = target;
            step = 0.0;
        }
    }

    if (pending)
    {
        pending = false;
        target = pendingValue;
        // At 48 kHz this gives 4800 samples. A sample rate below 5 rounds to 0.
        const double rampLength = std::round(sampleRate * 0.1);
        // Without a usable sample rate there is no ramp to run: the value is taken at once.
        if (rampLength >= 1.0)
        {
            step = (target - current) / rampLength;
        }
        else
        {
            current = target;
            step = 0.0;
        }
    }
}
