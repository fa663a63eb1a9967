/*
 * Tests RampedValue's life cycle. setTarget only stores a pending value. advance takes that value
 * and sets a step, or moves current along the ramp. valueAfter reports where the ramp will be
 * after n samples without changing anything. snapTo jumps at once. A change always takes one full
 * ramp, from wherever current stands, at one tenth of a second's worth of samples.
 */
#include "absorption/RampedValue.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
struct RampLengthCase
{
    double sampleRate;
    int samples;
};

std::ostream& operator<<(std::ostream& out, const RampLengthCase& c)
{
    return out << c.sampleRate << " Hz";
}

class RampLength : public testing::TestWithParam<RampLengthCase>
{};

TEST_P(RampLength, EveryChangeTakesOneTenthOfASecondRoundedHalfAway)
{
    // The ramp starts at 1 and goes to 3, so the whole distance is 2.
    const auto c = GetParam();
    RampedValue ramp(1.0);
    ramp.sampleRate = c.sampleRate;
    ramp.setTarget(3.0);
    // advance(0) takes the pending target and sets the step without moving along the ramp.
    ramp.advance(0);

    // The step is the distance divided by the ramp length, for example 2 / 4800 at 48 kHz.
    EXPECT_EQ(ramp.step, 2.0 / c.samples);
    EXPECT_LT(ramp.valueAfter(c.samples - 1), 3.0 - ramp.step / 2) << "one sample short is still a step away";
    EXPECT_NEAR(ramp.valueAfter(c.samples), 3.0, 1e-12);
    EXPECT_EQ(ramp.valueAfter(c.samples + 5), 3.0) << "never beyond the target";

    ramp.advance(c.samples + 5);
    EXPECT_EQ(ramp.current, 3.0);
    EXPECT_EQ(ramp.step, 0.0);
}

// At 11025 Hz a tenth of a second is 1102.5 samples, which rounds half away from zero to 1103.
INSTANTIATE_TEST_SUITE_P(SampleRates, RampLength,
                         testing::Values(RampLengthCase { 48000.0, 4800 }, RampLengthCase { 44100.0, 4410 },
                                         RampLengthCase { 11025.0, 1103 }, RampLengthCase { 96000.0, 9600 }));

TEST(RampedValue, ATargetWaitsForTheNextAdvance)
{
    RampedValue ramp(10.0);
    ramp.setTarget(20.0);
    EXPECT_TRUE(ramp.pending);
    EXPECT_EQ(ramp.valueAfter(480), 10.0) << "the block that brings the target still sees the old value";

    ramp.advance(480);
    EXPECT_FALSE(ramp.pending);
    // The advance that takes a target does not move current. The ramp starts only with the next
    // advance.
    EXPECT_EQ(ramp.current, 10.0);
    EXPECT_EQ(ramp.target, 20.0);
    EXPECT_EQ(ramp.valueAfter(4800), 20.0);
}

TEST(RampedValue, ANewTargetMidRampStartsAFullRampFromThePresentValue)
{
    RampedValue ramp(0.0);
    ramp.setTarget(4800.0);
    // advance(0) takes the target. The next 2400 samples at one unit per sample then land exactly
    // halfway.
    ramp.advance(0);
    ramp.advance(2400);
    ASSERT_EQ(ramp.current, 2400.0);

    ramp.setTarget(0.0);
    ramp.advance(0);
    // A new ramp starts from 2400, not from the earlier start. It covers -2400 over the same 4800
    // samples, which gives -0.5 per sample.
    EXPECT_EQ(ramp.step, -0.5);
    ramp.advance(4799);
    // 4799 samples leave one step of 0.5 to go.
    EXPECT_EQ(ramp.current, 0.5);
    ramp.advance(1);
    EXPECT_EQ(ramp.current, 0.0);
    EXPECT_EQ(ramp.step, 0.0) << "landing exactly on the target stops the ramp";
}

TEST(RampedValue, SnapJumpsAndStopsButKeepsAWaitingTarget)
{
    RampedValue ramp(1.0);
    ramp.setTarget(2.0);
    ramp.advance(0);
    // This target arrives after the previous one has been taken, so it is still pending when
    // snapTo runs.
    ramp.setTarget(5.0);

    ramp.snapTo(3.0);
    EXPECT_EQ(ramp.current, 3.0);
    EXPECT_EQ(ramp.target, 3.0);
    EXPECT_EQ(ramp.step, 0.0);
    EXPECT_TRUE(ramp.pending);
    EXPECT_EQ(ramp.pendingValue, 5.0);
}

TEST(RampedValue, AnEqualTargetDoesNotMove)
{
    RampedValue ramp(7.25);
    ramp.setTarget(7.25);
    ramp.advance(64);
    // A target equal to current gives a zero step, so nothing moves.
    EXPECT_EQ(ramp.step, 0.0);
    EXPECT_EQ(ramp.valueAfter(64), 7.25);
}

TEST(RampedValue, WithoutAUsableSampleRateATargetIsTakenAtOnce)
{
    RampedValue ramp(1.0);
    // A rate of zero gives no ramp length, so a target is reached as soon as advance takes it.
    ramp.sampleRate = 0.0;
    ramp.setTarget(1.0);
    ramp.advance(0);
    EXPECT_EQ(ramp.valueAfter(10), 1.0);
    ramp.setTarget(4.0);
    ramp.advance(0);
    EXPECT_EQ(ramp.current, 4.0);
    EXPECT_EQ(ramp.step, 0.0);
}

// The filter cache finds a block's end filter again as the next block's start filter only if the
// value seen during a block and the value after advancing are the same double.
TEST(RampedValue, AdvanceLeavesExactlyTheValueSeenDuringTheBlock)
{
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> blockLength(0, 1100);
    std::uniform_real_distribution<double> value(-50.0, 150.0);
    std::bernoulli_distribution newTarget(0.1);

    // The ramp starts at this value and later receives random targets over blocks of random
    // length, zero included, at 44100 Hz.
    RampedValue ramp(27.4320000001);
    ramp.sampleRate = 44100.0;
    for (int block = 0; block < 2000; ++block)
    {
        if (newTarget(generator))
            ramp.setTarget(value(generator));
        const int n = blockLength(generator);
        // The value predicted before advancing must equal current after advancing as the same
        // double, not merely within a tolerance.
        const double seen = ramp.valueAfter(n);
        ramp.advance(n);
        ASSERT_EQ(ramp.current, seen) << "block " << block;
    }
}
} // namespace
