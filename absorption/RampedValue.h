#pragma once

// One linearly ramped input: a new target is reached along a straight line in 100 ms, counted in
// whole samples. A target set during a block is taken only by the next advance, so every channel
// of a block sees the same ramp state.
struct RampedValue
{
    double sampleRate = 48000.0;
    double step = 0.0;    // change per sample while moving; 0 while still
    double current = 0.0; // the value at the start of the next block
    double target = 0.0;
    bool pending = false; // a new target waits for advance
    double pendingValue = 0.0;

    explicit RampedValue(double start) noexcept : current(start), target(start) {}

    // Records a target for the next advance; nothing moves before it.
    void setTarget(double value) noexcept;

    // setTarget, unless value already is the newest target. A ramp restarts from where it stands
    // whenever it takes a target, so posting an unchanged value every block would turn the 100 ms
    // line into an approach that slows down every block and never settles.
    void setTargetIfNew(double value) noexcept;

    // Jumps to value at once and stops. A pending target is kept.
    void snapTo(double value) noexcept;

    // Moves by numSamples (stopping on the target), then takes a pending target, which is
    // reached after round(sampleRate * 0.1) samples from wherever the value stands.
    void advance(int numSamples) noexcept;

    // The value advance(numSamples) will leave, computed by the same operations in the same order,
    // so the two agree to the bit.
    double valueAfter(int numSamples) const noexcept;
};
