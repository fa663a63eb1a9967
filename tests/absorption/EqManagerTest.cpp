#include "absorption/EqManager.h"
#include "tests/dsp/Reference.h"
#include "tests/dsp/VdspCallLog.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace
{
using Signal = std::vector<double>;
using Channels = std::vector<Signal>;

constexpr double defaultDistance = 27.4320000001;

// A design is the only 512-point inverse transform: the convolution of 512 taps never uses one.
int designsSoFar()
{
    return VdspCallLog::get().inverseTransforms[9];
}

// Blocks of 256 samples and more are convolved by FFT, with one inverse transform per filter.
int convolutionTransformsSoFar()
{
    const auto& all = VdspCallLog::get().inverseTransforms;
    return std::accumulate(all.begin(), all.end(), 0) - all[9];
}

// Drives an EqManager the way its owner does, once per block: new targets, every channel through
// applyFir, then all six ramps advanced.
struct Driver
{
    EqManager eq { nullptr };
    double distance = defaultDistance;
    double distanceAtt = 1.5;
    double gain = 1.0;

    Driver(double sampleRate, int maxBlock, int channels) { eq.prepare(sampleRate, maxBlock, channels); }

    // A ramp restarts from where it stands whenever it takes a target, so, like the processor, only
    // a value that differs from the newest target is posted.
    static void post(RampedValue& ramp, double value)
    {
        if (value != (ramp.pending ? ramp.pendingValue : ramp.target))
            ramp.setTarget(value);
    }

    void setTargets()
    {
        post(eq.distanceRamp, distance);
        post(eq.distanceAttRamp, distanceAtt);
        post(eq.gainRamp, gain);
        post(eq.temperatureRamp, 14.0);
        post(eq.humidityRamp, 74.0);
    }

    void advance(int n)
    {
        for (RampedValue* ramp : { &eq.distanceRamp, &eq.distanceAttRamp, &eq.wetRamp, &eq.temperatureRamp,
                                   &eq.humidityRamp, &eq.gainRamp })
            ramp->advance(n);
    }

    Channels block(Channels channels)
    {
        setTargets();
        for (std::size_t c = 0; c < channels.size(); ++c)
            eq.applyFir(channels[c], static_cast<int>(c));
        advance(static_cast<int>(channels.front().size()));
        return channels;
    }

    bool moving() const
    {
        return eq.distanceRamp.step != 0.0 || eq.gainRamp.step != 0.0 || eq.distanceAttRamp.step != 0.0;
    }

    // Stands still at the given values, as a settled owner would be.
    void snapTo(double d, double a, double g)
    {
        distance = d;
        distanceAtt = a;
        gain = g;
        eq.distanceRamp.snapTo(d);
        eq.distanceAttRamp.snapTo(a);
        eq.gainRamp.snapTo(g);
    }
};

Signal impulse(std::size_t n, std::size_t at)
{
    Signal s(n, 0.0);
    s[at] = 1.0;
    return s;
}

Signal tapsOf(EqManager& eq)
{
    Signal taps(512);
    eq.fir(taps.data(), 0);
    return taps;
}

TEST(EqManager, SettledBlocksUseOneConvolutionWithTheDefaultFilterAndLevel)
{
    Driver driver(48000.0, 512, 2);
    // Each ramp is given its own start value as a waiting target: a block still counts as settled.
    auto postStartValues = [&] {
        EqManager& eq = driver.eq;
        for (RampedValue* ramp :
             { &eq.distanceRamp, &eq.distanceAttRamp, &eq.gainRamp, &eq.temperatureRamp, &eq.humidityRamp })
            ramp->setTarget(ramp->current);
    };
    VdspCallLog::get().clear();

    postStartValues();
    const Channels out = driver.block({ impulse(512, 0), Signal(512, 0.0) });
    EXPECT_EQ(designsSoFar(), 1) << "the first block designs its filter once for both channels";
    EXPECT_EQ(VdspCallLog::get().inverseTransforms[10], 2) << "one convolution per channel";

    const Signal taps = tapsOf(driver.eq);
    const double level = 0.438193;
    EXPECT_NEAR(out[0][256], 0.55844 * level, 1e-5);
    EXPECT_NE(out[0][255], out[0][257]);
    for (std::size_t i = 0; i < 512; ++i)
    {
        EXPECT_NEAR(out[0][i], taps[i] * level, 1e-6) << i;
        EXPECT_NEAR(out[1][i], 0.0, 1e-15) << i;
    }

    for (int b = 0; b < 3; ++b)
    {
        postStartValues();
        driver.block({ Signal(512, 0.5), Signal(512, -0.5) });
    }
    EXPECT_EQ(designsSoFar(), 1) << "settled blocks are served from the cache";
    EXPECT_EQ(VdspCallLog::get().inverseTransforms[10], 8);
}

struct LevelCase
{
    double distance;
    double distanceAtt;
    double wet;
    double gain;
    double factor;
};

std::ostream& operator<<(std::ostream& out, const LevelCase& c)
{
    return out << c.distance << " m, " << c.distanceAtt << " dB, wet " << c.wet << ", gain " << c.gain;
}

class LevelFactor : public testing::TestWithParam<LevelCase>
{};

TEST_P(LevelFactor, ScalesTheFilteredImpulseByGainAndDistanceLaw)
{
    const auto c = GetParam();
    Driver driver(48000.0, 300, 1);
    driver.snapTo(c.distance, c.distanceAtt, c.gain);
    driver.eq.wetRamp.snapTo(c.wet);

    const Signal out = driver.block({ impulse(300, 0) })[0];
    const Signal taps = tapsOf(driver.eq);
    for (std::size_t i = 0; i < 300; ++i)
        ASSERT_NEAR(out[i], taps[i] * c.factor, 1e-14) << i;
    EXPECT_NEAR(out[256] / taps[256], c.factor, 1e-13);
}

INSTANTIATE_TEST_SUITE_P(
    DistanceLaw, LevelFactor,
    testing::Values(LevelCase { defaultDistance, 1.5, 1.0, 1.0, 0.43819348106295697 }, // -7.1667 dB
                    LevelCase { 2.0, 6.0206, 1.0, 1.0, 0.5 },
                    LevelCase { 1.0, 6.0, 1.0, 1.0, 1.0 },                      // no attenuation at 1 m
                    LevelCase { 1.0000001, 6.0, 1.0, 1.0, 0.9999999003421685 }, // ... but just beyond
                    LevelCase { 0.0, 1.5, 1.0, 2.5, 2.5 },                      // pure delay times gain
                    LevelCase { 8.0, 6.0206, 0.5, 1.0, 0.3535533905932738 },    // exponent scaled by wet
                    LevelCase { 8.0, 0.0, 1.0, 0.5, 0.5 }));

TEST(EqManager, DistanceZeroPassesTheSignalDelayedBy256SamplesTimesTheGain)
{
    Driver driver(48000.0, 512, 1);
    driver.snapTo(0.0, 1.5, 0.25);
    const Signal x = reference::noise(1024, 81);

    Signal y;
    for (std::size_t at : { 0, 512 })
    {
        const Signal out = driver.block({ Signal(x.begin() + static_cast<std::ptrdiff_t>(at),
                                                 x.begin() + static_cast<std::ptrdiff_t>(at + 512)) })[0];
        y.insert(y.end(), out.begin(), out.end());
    }
    for (std::size_t i = 0; i < 1024; ++i)
        ASSERT_NEAR(y[i], i < 256 ? 0.0 : 0.25 * x[i - 256], 1e-15) << i;
}

// One owner that moves and two that stand still at its block-start and block-end values, all fed the
// same signal: every moving block must run from the first to the second, sample by sample.
struct RampScenario
{
    int channels;
    int blockSize;
};

std::ostream& operator<<(std::ostream& out, const RampScenario& c)
{
    return out << c.channels << " channels, blocks of " << c.blockSize;
}

class MovingBlocks : public testing::TestWithParam<RampScenario>
{};

// A moving block computes one design, its end filter: its start filter is the block before's end
// filter, still in slot 1. With more channels channel 0's end design takes slot 1, so channel 1's
// start request misses and goes into slot 0 again; that filter is the design slot 1 just gave up,
// taken back rather than computed again.
TEST_P(MovingBlocks, CrossfadeFromTheStartToTheEndFilterWithOneDesignComputedPerBlock)
{
    const auto [channels, n] = GetParam();
    const auto numChannels = static_cast<std::size_t>(channels);
    const auto length = static_cast<std::size_t>(n);
    Driver moving(48000.0, n, channels);
    Driver atStart(48000.0, n, channels);
    Driver atEnd(48000.0, n, channels);

    auto nextInput = [&, seed = 90u]() mutable {
        Channels input;
        for (std::size_t c = 0; c < numChannels; ++c)
            input.push_back(reference::noise(length, seed++));
        return input;
    };
    // Runs one block on all three and returns the designs the moving one made; checks how many
    // filters it convolved each channel with where that can be seen (blocks filtered by FFT).
    auto run = [&](bool compare, int filtersPerChannel) {
        const Channels input = nextInput();
        EqManager& eq = moving.eq;
        atStart.snapTo(eq.distanceRamp.current, eq.distanceAttRamp.current, eq.gainRamp.current);
        atEnd.snapTo(eq.distanceRamp.valueAfter(n), eq.distanceAttRamp.valueAfter(n), eq.gainRamp.valueAfter(n));
        const int designsBefore = designsSoFar();
        const int transformsBefore = convolutionTransformsSoFar();
        const Channels out = moving.block(input);
        const int designs = designsSoFar() - designsBefore;
        if (n >= 256)
        {
            EXPECT_EQ(convolutionTransformsSoFar() - transformsBefore, filtersPerChannel * channels);
        }
        const Channels start = atStart.block(input);
        const Channels end = atEnd.block(input);
        for (std::size_t c = 0; compare && c < numChannels; ++c)
        {
            EXPECT_EQ(out[c].front(), start[c].front()) << "first sample: start filter and start level";
            EXPECT_EQ(out[c].back(), end[c].back()) << "last sample: end filter and end level";
            for (std::size_t i = 0; i < length; ++i)
            {
                const double t = static_cast<double>(i) / static_cast<double>(n - 1);
                EXPECT_NEAR(out[c][i], (1.0 - t) * start[c][i] + t * end[c][i], 1e-15) << "channel " << c << ", " << i;
            }
        }
        return designs;
    };

    run(false, 1);
    EXPECT_EQ(run(false, 1), 0) << "settled";

    // Distance and gain change with this block, which is not settled, though it still uses the old
    // values at both ends.
    moving.distance = 60.0;
    moving.gain = 2.0;
    EXPECT_EQ(run(true, 2), 0);
    ASSERT_TRUE(moving.moving());

    int movingBlocks = 0;
    while (moving.moving())
    {
        const int designs = run(true, 2);
        EXPECT_EQ(designs, 1) << "moving block " << movingBlocks;
        ++movingBlocks;
        ASSERT_LE(movingBlocks, 4800 / n + 1);
    }
    EXPECT_GE(movingBlocks, 4800 / n) << "100 ms";
    EXPECT_EQ(moving.eq.distanceRamp.current, 60.0);
    EXPECT_EQ(moving.eq.gainRamp.current, 2.0);

    EXPECT_EQ(run(true, 1), 0) << "settled on the new value, whose filter is in the cache";
    EXPECT_EQ(run(true, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(ChannelsAndBlocks, MovingBlocks,
                         testing::Values(RampScenario { 1, 480 }, RampScenario { 2, 480 }, RampScenario { 2, 128 },
                                         RampScenario { 1, 1024 }, RampScenario { 6, 256 }));

TEST(EqManager, ANewTargetMidRampTakesAnotherFullRampFromThePresentValue)
{
    Driver driver(48000.0, 480, 1);
    driver.distance = 80.0;
    driver.block({ Signal(480, 0.0) });
    for (int b = 0; b < 5; ++b)
        driver.block({ Signal(480, 0.0) });

    driver.distance = 10.0;
    driver.block({ Signal(480, 0.0) });
    const double from = driver.eq.distanceRamp.current;
    EXPECT_EQ(driver.eq.distanceRamp.step, (10.0 - from) / 4800.0);

    int blocks = 1;
    while (driver.moving())
    {
        driver.block({ Signal(480, 0.0) });
        ++blocks;
    }
    EXPECT_GE(blocks, 10);
    EXPECT_LE(blocks, 11);
}

TEST(EqManager, AOneSampleBlockWhileMovingUsesTheStartFilterAndStillAdvances)
{
    Driver moving(48000.0, 512, 1);
    Driver still(48000.0, 512, 1);
    const Signal x = reference::noise(513, 83);
    const Signal first(x.begin(), x.begin() + 512);

    moving.distance = 90.0;
    moving.gain = 0.5;
    moving.block({ first });
    still.block({ first });
    moving.block({ first }); // under way now
    still.block({ first });
    ASSERT_TRUE(moving.moving());

    const EqManager& eq = moving.eq;
    const double expectedDistance = eq.distanceRamp.valueAfter(1);
    still.snapTo(eq.distanceRamp.current, eq.distanceAttRamp.current, eq.gainRamp.current);
    const int before = designsSoFar();
    const Signal out = moving.block({ Signal { x[512] } })[0];
    EXPECT_EQ(designsSoFar() - before, 0) << "the block-start filter is the previous block's end filter";
    EXPECT_EQ(out, still.block({ Signal { x[512] } })[0]);
    EXPECT_EQ(eq.distanceRamp.current, expectedDistance);
}

TEST(EqManager, AnEmptyBlockWritesNothingAndLeavesTheStreamAsItWas)
{
    Driver withEmpty(48000.0, 512, 1);
    Driver without(48000.0, 512, 1);
    const Signal x = reference::noise(400, 84);

    withEmpty.block({ x });
    without.block({ x });
    EXPECT_TRUE(withEmpty.block({ Signal {} })[0].empty());
    EXPECT_EQ(withEmpty.block({ x }), without.block({ x }));
}

TEST(EqManager, TwoBlocksGiveWhatOneLongBlockGives)
{
    Driver whole(48000.0, 512, 1);
    Driver split(48000.0, 512, 1);
    const Signal x = reference::noise(1024, 85);
    const Signal a(x.begin(), x.begin() + 512), b(x.begin() + 512, x.end());
    whole.block({ a });
    split.block({ a });

    const Signal expected = whole.block({ b })[0];                            // one FFT block
    Signal joined = split.block({ Signal(b.begin(), b.begin() + 200) })[0];   // time domain
    const Signal rest = split.block({ Signal(b.begin() + 200, b.end()) })[0]; // FFT
    joined.insert(joined.end(), rest.begin(), rest.end());
    for (std::size_t i = 0; i < 512; ++i)
        EXPECT_NEAR(joined[i], expected[i], 1e-14) << i;
}

TEST(EqManager, PrepareTruncatesTheRateInvalidatesTheCacheAndKeepsTheRamps)
{
    Driver driver(48000.0, 512, 1);
    driver.distance = 40.0;
    driver.block({ Signal(512, 0.0) });
    driver.block({ Signal(512, 0.0) });
    const double step = driver.eq.distanceRamp.step;
    ASSERT_NE(step, 0.0);

    driver.eq.prepare(44100.9, 256, 1);
    EXPECT_EQ(driver.eq.distanceRamp.step, step) << "a moving ramp keeps its step";
    EXPECT_EQ(driver.eq.gainRamp.sampleRate, 44100.0);

    driver.eq.distanceRamp.snapTo(defaultDistance);
    const int before = designsSoFar();
    const Signal taps = tapsOf(driver.eq);
    EXPECT_EQ(designsSoFar() - before, 1) << "both slots invalid after prepare";
    EXPECT_NEAR(taps[256], 0.59392, 1e-5);

    driver.eq.distanceRamp.setTarget(50.0);
    driver.eq.distanceRamp.advance(0);
    EXPECT_EQ(driver.eq.distanceRamp.step, (50.0 - defaultDistance) / 4410.0);
}

// The filters a stream keeps using from block to block belong to the rate they were designed at.
TEST(EqManager, AfterAPrepareAtAnotherRateBlocksUseThatRatesFilter)
{
    Driver driver(48000.0, 512, 2);
    const double level = 0.43819348106295697;
    EXPECT_NEAR(driver.block({ impulse(512, 0), impulse(512, 0) })[1][256], 0.55844 * level, 1e-5);

    driver.eq.prepare(44100.0, 512, 2);
    const Channels out = driver.block({ impulse(512, 0), impulse(512, 0) });
    EXPECT_NEAR(out[0][256], 0.59392 * level, 1e-5);
    EXPECT_NEAR(out[1][256], 0.59392 * level, 1e-5);
}

// A rate that is not a number, negative, below 1 Hz or beyond any whole number counts as 0: every
// design frequency is 0 Hz (a pure delay) and a new value is taken at once, with no ramp.
TEST(EqManager, AnUnusableSampleRateCountsAsZero)
{
    for (double rate :
         { std::numeric_limits<double>::quiet_NaN(), -48000.0, 0.5, 1e300, std::numeric_limits<double>::infinity() })
    {
        Driver driver(rate, 512, 1);
        driver.distance = 40.0;
        driver.block({ Signal(512, 0.0) });
        EXPECT_EQ(driver.eq.distanceRamp.current, 40.0) << rate << " Hz";
        EXPECT_EQ(driver.eq.distanceRamp.sampleRate, 0.0) << rate << " Hz";

        const Signal out = driver.block({ impulse(512, 0) })[0];
        const double level = std::pow(40.0, 1.5 / -6.0206);
        for (std::size_t i = 0; i < 512; ++i)
            ASSERT_NEAR(out[i], i == 256 ? level : 0.0, 1e-15) << rate << " Hz, sample " << i;
    }
}

TEST(EqManager, AChangeOfWetAloneRemixesTheCachedFilter)
{
    Driver driver(48000.0, 512, 1);
    const Signal full = tapsOf(driver.eq);

    driver.eq.wetRamp.snapTo(0.5);
    const int before = designsSoFar();
    const Signal half = tapsOf(driver.eq);
    EXPECT_EQ(designsSoFar() - before, 0);
    EXPECT_NEAR(half[256], 0.77922, 1e-5);
    for (std::size_t i = 0; i < 512; ++i)
        EXPECT_NEAR(half[i], i == 256 ? 0.5 * full[i] + 0.5 : 0.5 * full[i], 1e-16) << i;
}

TEST(EqManager, CallsOutsideThePreparedLimitsComeOutSilent)
{
    EqManager unprepared(nullptr);
    Signal block(64, 1.0);
    unprepared.applyFir(block, 0);
    EXPECT_EQ(block, Signal(64, 0.0)) << "never prepared";

    Driver driver(48000.0, 64, 2);
    for (int channel : { 2, -1 })
    {
        block.assign(64, 1.0);
        driver.eq.applyFir(block, channel);
        EXPECT_EQ(block, Signal(64, 0.0)) << "channel " << channel;
    }
    block.assign(65, 1.0);
    driver.eq.applyFir(block, 0);
    EXPECT_EQ(block, Signal(65, 0.0)) << "longer than the prepared maximum";

    // While a value moves, such a block is crossfaded over more samples than were prepared.
    driver.eq.distanceRamp.setTarget(60.0);
    driver.eq.distanceRamp.advance(0);
    block.assign(65, 1.0);
    driver.eq.applyFir(block, 0);
    EXPECT_EQ(block, Signal(65, 0.0)) << "longer than the prepared maximum, moving";
}

class RealTime : public testing::TestWithParam<RampScenario>
{};

TEST_P(RealTime, ApplyFirAllocatesNothingOncePreparedSettledOrRamping)
{
    const auto [channels, n] = GetParam();
    Driver driver(48000.0, n, channels);
    Channels buffers(static_cast<std::size_t>(channels), reference::noise(static_cast<std::size_t>(n), 86));
    auto oneBlock = [&] {
        driver.setTargets();
        for (int c = 0; c < channels; ++c)
            driver.eq.applyFir(buffers[static_cast<std::size_t>(c)], c);
        driver.advance(n);
    };
    oneBlock();

    EXPECT_EQ(allocationsDuring([&] {
                  for (int b = 0; b < 3; ++b)
                      oneBlock();
              }),
              0)
        << "settled";

    driver.distance = 70.0;
    driver.gain = 3.0;
    const int before = designsSoFar();
    EXPECT_EQ(allocationsDuring([&] {
                  for (int b = 0; b < 4; ++b)
                      oneBlock();
              }),
              0)
        << "ramping, with new designs";
    EXPECT_GT(designsSoFar() - before, 0);
}

INSTANTIATE_TEST_SUITE_P(ChannelsAndBlocks, RealTime,
                         testing::Values(RampScenario { 1, 128 }, RampScenario { 2, 512 }, RampScenario { 2, 1024 }));

// A design belongs to the rate it was made at, also the one a moving stereo stream last gave up and
// would take back: however far a stream ran at 48000 Hz, once prepared at 44100 Hz it filters bit
// for bit as a manager that only ever ran at 44100 Hz.
TEST(EqManager, APrepareAtAnotherRateForgetsEveryDesignOfTheOldRate)
{
    for (int movingBlocks = 1; movingBlocks <= 6; ++movingBlocks)
    {
        Driver used(48000.0, 480, 2);
        used.block({ Signal(480, 0.0), Signal(480, 0.0) });
        used.distance = 60.0;
        for (int b = 0; b < movingBlocks; ++b)
            used.block({ reference::noise(480, 1), reference::noise(480, 2) });

        used.eq.prepare(44100.0, 480, 2);
        Driver fresh(44100.0, 480, 2);
        used.snapTo(defaultDistance, 1.5, 1.0);
        fresh.snapTo(defaultDistance, 1.5, 1.0);

        for (unsigned b = 0; b < 8; ++b)
        {
            if (b == 2)
                used.distance = fresh.distance = 60.0;
            const Channels in { reference::noise(480, 2 * b + 3), reference::noise(480, 2 * b + 4) };
            ASSERT_EQ(used.block(in), fresh.block(in)) << movingBlocks << " blocks moved at 48000 Hz, block " << b;
        }
    }
}
} // namespace
