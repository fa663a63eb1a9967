/*
 * Tests the DynamicIR convolution engine against reference::convolve over streams where the
 * impulse response may change every block. Across those changes the kept input history must keep
 * each block equal to one long linear convolution. The tests also cover: the switch between
 * time-domain blocks of 255 samples or fewer and FFT blocks of 256 or more; several impulse
 * responses sharing one history step; spectra reused by content or by tag; refused or reset
 * prepares; which FFT set-ups prepare creates; calls outside the prepared limits; and
 * allocation-free processing. Each engine is prepared before it processes anything.
 */
#include "audio/dsp/ConvolutionAlgorithm.h"
#include "tests/dsp/Reference.h"
#include "tests/dsp/VdspCallLog.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <stdexcept>

namespace
{
using namespace cv::audio::dsp;
using Engine = ConvolutionAlgorithm<ConvolutionMode::DynamicIR, ConvolutionOptimization::Standard, double>;
using Signal = std::vector<double>;

Signal slice(const Signal& s, std::size_t from, std::size_t n)
{
    // Bounds are not checked, so from + n must stay within s.
    return Signal(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(from + n));
}

struct StreamCase
{
    const char* name;
    ConvolutionDomain domain;
    std::size_t irLength;
    std::size_t maxBlock;
    std::vector<std::size_t> blocks;
};

std::ostream& operator<<(std::ostream& out, const StreamCase& c)
{
    return out << c.name;
}

class ConvolutionStream : public testing::TestWithParam<StreamCase>
{};

// Every block is convolved with its own impulse response, as the filter does while it ramps; the
// kept history must make each block equal to the same stretch of one long convolution.
TEST_P(ConvolutionStream, EachBlockEqualsTheLinearConvolutionWithItsImpulseResponse)
{
    const auto& c = GetParam();
    // One noise signal covers the whole stream, so each block's input is the next stretch of it.
    const std::size_t total = std::accumulate(c.blocks.begin(), c.blocks.end(), std::size_t { 0 });
    const Signal x = reference::noise(total, 51);

    Engine engine;
    ASSERT_TRUE(engine.prepare(c.maxBlock, 2, c.irLength, c.domain));

    std::size_t at = 0;
    unsigned seed = 100;
    for (std::size_t n : c.blocks)
    {
        // The seed rises each block, so every block gets a different impulse response.
        const Signal ir = reference::noise(c.irLength, seed++);
        // Because the engine keeps the history, this block's output equals this block's stretch of
        // the whole input convolved with this block's impulse response.
        const Signal expected = slice(reference::convolve(x, ir), at, n);
        Signal out;
        // Channel 1 of the two prepared channels is used, so a channel other than the first keeps
        // its own history.
        engine.process(slice(x, at, n), 1, ir, out);

        ASSERT_EQ(out.size(), n);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_NEAR(out[i], expected[i], 1e-12) << "block at " << at << ", sample " << i;
        at += n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    DomainsAndBlocks, ConvolutionStream,
    testing::Values(StreamCase { "AutoMixed", ConvolutionDomain::Auto, 512, 1024, { 255, 256, 1, 0, 700, 1024, 64 } },
                    StreamCase { "TimeOnly", ConvolutionDomain::Time, 512, 512, { 300, 512, 17 } },
                    StreamCase { "FrequencyOnly", ConvolutionDomain::Frequency, 512, 512, { 1, 100, 512, 3 } },
                    StreamCase { "FrequencyTiny", ConvolutionDomain::Frequency, 5, 16, { 16, 3, 16 } },
                    StreamCase { "AutoShortIr", ConvolutionDomain::Auto, 300, 300, { 300, 299, 256 } },
                    StreamCase { "SingleTap", ConvolutionDomain::Auto, 1, 64, { 64, 5 } }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Convolution, ShortBlocksRunInTimeAndLongOnesByFftWithTheSameResult)
{
    const Signal x = reference::noise(256, 61);
    const Signal ir = reference::noise(512, 62);

    Engine viaFft;
    Engine viaTime;
    ASSERT_TRUE(viaFft.prepare(512, 1, 512, ConvolutionDomain::Auto));
    ASSERT_TRUE(viaTime.prepare(512, 1, 512, ConvolutionDomain::Auto));

    VdspCallLog::get().clear();
    Signal whole;
    viaFft.process(x, 0, ir, whole);
    // inverseTransforms is indexed by log2 of the transform length. 256 samples and 512 taps need
    // 256 + 512 - 1 = 767 points, which rounds up to 1024 = 2^10.
    EXPECT_EQ(VdspCallLog::get().inverseTransforms[10], 1) << "256 samples: one 1024-point block";

    Signal first, last;
    viaTime.process(slice(x, 0, 255), 0, ir, first);
    viaTime.process(slice(x, 255, 1), 0, ir, last);
    // The count stays at 1, so neither the 255-sample block nor the 1-sample block used a
    // transform.
    EXPECT_EQ(VdspCallLog::get().inverseTransforms[10], 1) << "255 samples and fewer: no transform";

    // Joined together, the two time-domain blocks must match the single FFT block.
    first.push_back(last[0]);
    for (std::size_t i = 0; i < 256; ++i)
        EXPECT_NEAR(first[i], whole[i], 1e-14) << i;
}

TEST(Convolution, UnitImpulsesPassOrDelayTheSignalAcrossBlocks)
{
    const Signal x = reference::noise(600, 63);

    Engine identity;
    ASSERT_TRUE(identity.prepare(300, 1, 1, ConvolutionDomain::Auto));
    Signal out;
    // A one-tap unit impulse must return the input exactly, as EXPECT_EQ below demands.
    identity.process(slice(x, 0, 300), 0, Signal { 1.0 }, out);
    EXPECT_EQ(out, slice(x, 0, 300));

    // A unit impulse at tap 256 delays the signal by 256 samples.
    Signal delay(512, 0.0);
    delay[256] = 1.0;
    Engine delayed;
    ASSERT_TRUE(delayed.prepare(300, 1, 512, ConvolutionDomain::Auto));
    Signal y;
    for (std::size_t n : { 100, 300, 200 }) // time domain, FFT, time domain
    {
        const std::size_t at = y.size();
        delayed.process(slice(x, at, n), 0, delay, out);
        y.insert(y.end(), out.begin(), out.end());
    }
    for (std::size_t i = 0; i < 600; ++i)
        EXPECT_NEAR(y[i], i < 256 ? 0.0 : x[i - 256], 1e-15) << i;
}

TEST(Convolution, SeveralImpulseResponsesShareOneHistoryStep)
{
    const Signal x = reference::noise(900, 64);
    const Signal a = reference::noise(512, 65);
    const Signal b = reference::noise(512, 66);

    Engine single;
    Engine several;
    ASSERT_TRUE(single.prepare(512, 1, 512, ConvolutionDomain::Auto));
    ASSERT_TRUE(several.prepare(512, 1, 512, ConvolutionDomain::Auto));

    for (std::size_t at : { std::size_t { 0 }, std::size_t { 400 } })
    {
        // The first pass, 400 samples, goes by FFT; the second, 100 samples, goes in the time
        // domain.
        const std::size_t n = at == 0 ? 400 : 100; // FFT, then time domain
        Signal expectedA;
        single.process(slice(x, at, n), 0, a, expectedA);

        std::vector<Signal> outputs(3);
        // One input block with three impulse responses gives three outputs, one per impulse
        // response, in order.
        several.process(slice(x, at, n), 0, std::vector<Signal> { a, b, a }, outputs);
        ASSERT_EQ(outputs.size(), 3u);
        EXPECT_EQ(outputs[0], expectedA) << "same input, same history, same impulse response";
        EXPECT_EQ(outputs[2], expectedA);
        // The reference convolves the whole input so far, so b's output also relies on the history
        // kept from the first block.
        const Signal expectedB = slice(reference::convolve(slice(x, 0, at + n), b), at, n);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_NEAR(outputs[1][i], expectedB[i], 1e-12) << i;
    }

    // No impulse response: only the history moves on, as one block of the one-IR form would.
    std::vector<Signal> none(2);
    // An empty list of impulse responses shrinks the outputs to none.
    several.process(slice(x, 500, 300), 0, std::vector<Signal> {}, none);
    EXPECT_TRUE(none.empty());
    Signal skipped;
    // single skips the same 300 samples, so both engines hold the same history before the next
    // comparison.
    single.process(slice(x, 500, 300), 0, a, skipped);

    Signal expectedNext;
    single.process(slice(x, 800, 100), 0, a, expectedNext);
    std::vector<Signal> next;
    several.process(slice(x, 800, 100), 0, std::vector<Signal> { a }, next);
    // Equal outputs here show that the call with no impulse responses still moved the history on
    // by 300 samples.
    EXPECT_EQ(next[0], expectedNext);
}

// An impulse response that comes again is served from the spectra of the last two; the output must
// be bit for bit what a fresh transform of it gives, and a response that differs in one bit, or a
// block that needs another transform length, must not be served a cached spectrum.
TEST(Convolution, ARepeatedImpulseResponseGivesExactlyWhatAFreshTransformGives)
{
    const Signal x = reference::noise(4 * 700, 67);
    const Signal a = reference::noise(512, 68);
    const Signal b = reference::noise(512, 69);
    Signal nearlyA = a;
    // The tap moves by one representable double toward 2.0, so the response differs from a in a
    // single bit.
    nearlyA[100] = std::nextafter(nearlyA[100], 2.0);
    const Signal unrelated = reference::noise(512, 70);

    struct Step
    {
        const Signal* ir;
        std::size_t length;
    };
    struct Sequence
    {
        const char* name;
        std::vector<Step> before;
        Step last;
    };
    for (const auto& s :
         { Sequence { "again after another", { { &a, 300 }, { &b, 300 } }, { &a, 300 } },
           Sequence { "the same every block", { { &a, 300 }, { &a, 300 } }, { &a, 300 } },
           Sequence { "one bit apart", { { &a, 300 }, { &b, 300 } }, { &nearlyA, 300 } },
           Sequence { "pushed out by two others", { { &a, 300 }, { &b, 300 }, { &unrelated, 300 } }, { &a, 300 } },
           Sequence { "a longer transform", { { &a, 300 } }, { &a, 700 } } })
    {
        Engine cached;
        Engine fresh;
        ASSERT_TRUE(cached.prepare(700, 1, 512, ConvolutionDomain::Auto));
        ASSERT_TRUE(fresh.prepare(700, 1, 512, ConvolutionDomain::Auto));
        Signal out;
        std::size_t at = 0;
        for (const Step& step : s.before)
        {
            cached.process(slice(x, at, step.length), 0, *step.ir, out);
            // fresh sees the same input but never the last impulse response, so its last output
            // must come from a fresh transform. When the step's response is unrelated, it gets b
            // so that unrelated is never in its cache.
            fresh.process(slice(x, at, step.length), 0, unrelated == *step.ir ? b : unrelated, out);
            at += step.length;
        }
        Signal expected;
        fresh.process(slice(x, at, s.last.length), 0, *s.last.ir, expected);
        cached.process(slice(x, at, s.last.length), 0, *s.last.ir, out);
        // The comparison is exact: a cached spectrum must give the same bits as a fresh one.
        EXPECT_EQ(out, expected) << s.name;
    }
}

// A tag stands for its taps: while it comes again the engine takes the spectrum it made for it and
// does not look at the taps (so a caller that broke its promise would hear the old filter). Without
// a tag the taps decide, as always.
TEST(Convolution, ATaggedImpulseResponseIsKnownByItsTagAlone)
{
    const Signal x = reference::noise(6 * 300, 75);
    const Signal a = reference::noise(512, 76);
    const Signal b = reference::noise(512, 77);

    Engine tagged;
    Engine plain;
    ASSERT_TRUE(tagged.prepare(300, 1, 512, ConvolutionDomain::Auto));
    ASSERT_TRUE(plain.prepare(300, 1, 512, ConvolutionDomain::Auto));

    struct Step
    {
        const Signal* given;
        std::uint64_t tag;
        const Signal* heard;
    };
    std::size_t at = 0;
    // Step by step: b given with tag 7 is heard as a, because tag 7 was first seen with a. Tag 0
    // is heard as its own taps, b. Tag 7 then returns after tags 8 and 9, given a, so a is heard.
    for (const Step step : { Step { &a, 7, &a }, Step { &b, 7, &a }, Step { &b, 0, &b }, Step { &a, 8, &a },
                             Step { &b, 9, &b }, Step { &a, 7, &a } })
    {
        Signal out, expected;
        tagged.process(slice(x, at, 300), 0, *step.given, step.tag, out);
        plain.process(slice(x, at, 300), 0, *step.heard, expected);
        EXPECT_EQ(out, expected) << "block at " << at << ", tag " << step.tag;
        at += 300;
    }

    // The several-IR form: one tag per impulse response, a missing one untagged.
    std::vector<Signal> outs;
    const std::uint64_t tags[] = { 9 };
    // Only the first impulse response is tagged, with 9, which the engine last saw with b, so b is
    // heard. The second has no tag, so its taps, a, decide.
    tagged.process(slice(x, 0, 300), 0, std::vector<Signal> { a, a }, tags, outs);
    std::vector<Signal> expected;
    // Both engines have taken the same input so far, so their histories still match for this
    // comparison.
    plain.process(slice(x, 0, 300), 0, std::vector<Signal> { b, a }, expected);
    EXPECT_EQ(outs, expected);
}

TEST(ConvolutionPrepare, RefusesZeroSizesAndKeepsNoHistory)
{
    struct Sizes
    {
        std::size_t maxBlock, channels, irLength;
    };
    // Each case makes one of the three sizes zero. The engine is prepared validly first, so the
    // refusal must also drop the existing history.
    for (const auto s : { Sizes { 0, 2, 512 }, Sizes { 512, 0, 512 }, Sizes { 512, 2, 0 } })
    {
        Engine engine;
        ASSERT_TRUE(engine.prepare(512, 2, 512, ConvolutionDomain::Auto));
        EXPECT_FALSE(engine.prepare(s.maxBlock, s.channels, s.irLength, ConvolutionDomain::Auto));

        Signal out;
        // An engine without history returns zeros for the length of the input block.
        engine.process(Signal(8, 1.0), 0, Signal(512, 1.0), out);
        EXPECT_EQ(out, Signal(8, 0.0)) << "an engine without history gives silence";
    }
}

TEST(ConvolutionPrepare, AnInvalidDomainThrowsTheContractTextAndLeavesTheEngineReset)
{
    Engine engine;
    ASSERT_TRUE(engine.prepare(64, 1, 8, ConvolutionDomain::Time));
    try
    {
        // 3 is passed as an enumerator value the engine rejects.
        engine.prepare(512, 2, 512, static_cast<ConvolutionDomain>(3));
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Unreachable code violation(ConvolutionAlgorithm@510): Invalid ConvolutionDomain enum");
    }
    // After the throw the engine gives silence, so it was left without history.
    Signal out;
    engine.process(Signal(8, 1.0), 0, Signal(512, 1.0), out);
    EXPECT_EQ(out, Signal(8, 0.0));
}

struct FftTableCase
{
    std::size_t maxBlock;
    std::size_t irLength;
    ConvolutionDomain domain;
    // A table length is prepared for each log2 in this list; every other count must stay zero.
    std::vector<int> preparedLog2; // one forward and one inverse set-up each
};

std::ostream& operator<<(std::ostream& out, const FftTableCase& c)
{
    return out << "maxBlock " << c.maxBlock << ", " << c.irLength << " taps, domain " << static_cast<int>(c.domain);
}

class ConvolutionFftTable : public testing::TestWithParam<FftTableCase>
{};

TEST_P(ConvolutionFftTable, PreparesEveryTableLengthUpToTheOneInUse)
{
    const auto& c = GetParam();
    VdspCallLog::get().clear();
    Engine engine;
    ASSERT_TRUE(engine.prepare(c.maxBlock, 2, c.irLength, c.domain));

    std::array<int, 32> expected {};
    for (int log2 : c.preparedLog2)
        expected[static_cast<std::size_t>(log2)] = 2;
    EXPECT_EQ(VdspCallLog::get().setupsCreated, expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ConvolutionFftTable,
                         testing::Values(FftTableCase { 512, 512, ConvolutionDomain::Auto, { 8, 9, 10 } },
                                         FftTableCase { 256, 512, ConvolutionDomain::Auto, { 8, 9, 10 } },
                                         FftTableCase { 255, 512, ConvolutionDomain::Auto, {} },
                                         FftTableCase { 4096, 512, ConvolutionDomain::Auto, { 8, 9, 10, 11, 12, 13 } },
                                         FftTableCase { 512, 512, ConvolutionDomain::Time, {} },
                                         FftTableCase { 16, 5, ConvolutionDomain::Frequency, { 8 } },
                                         FftTableCase {
                                             20000, 512, ConvolutionDomain::Auto, { 8, 9, 10, 11, 12, 13, 14, 15 } }));

TEST(Convolution, CallsOutsideThePreparedLimitsGiveSilenceAndKeepEveryHistory)
{
    const Signal x = reference::noise(200, 71);
    const Signal ir = reference::noise(16, 72);
    Engine engine;
    ASSERT_TRUE(engine.prepare(100, 2, 16, ConvolutionDomain::Auto));

    Signal out;
    engine.process(slice(x, 0, 100), 0, ir, out);
    // Channel 2 is past the two channels prepared.
    engine.process(slice(x, 0, 100), 2, ir, out);
    EXPECT_EQ(out, Signal(100, 0.0)) << "no such channel";
    engine.process(Signal(101, 1.0), 0, ir, out);
    EXPECT_EQ(out, Signal(101, 0.0)) << "longer than the prepared maximum";
    // 15 taps against the 16 prepared gives silence, and this block's input must not enter the
    // history.
    engine.process(slice(x, 100, 100), 0, Signal(15, 1.0), out);
    EXPECT_EQ(out, Signal(100, 0.0)) << "impulse response of another length";

    // The same stretch processed again must match the full convolution at sample 100. That holds
    // only if none of the refused calls touched the history.
    engine.process(slice(x, 100, 100), 0, ir, out);
    const Signal expected = slice(reference::convolve(x, ir), 100, 100);
    for (std::size_t i = 0; i < 100; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-14) << "the history of channel 0 is intact at " << i;
}

TEST(Convolution, ProcessAllocatesNothingOnceOutputsHaveTheirLength)
{
    Engine engine;
    ASSERT_TRUE(engine.prepare(1024, 2, 512, ConvolutionDomain::Auto));
    const Signal x = reference::noise(1024, 73);
    const Signal ir = reference::noise(512, 74);
    const std::vector<Signal> irs { ir, ir };
    // The outputs are sized before the loop, so process never has to grow them.
    Signal out(1024);
    std::vector<Signal> outs(2, Signal(1024));

    const long long count = allocationsDuring([&] {
        // The lengths cover the FFT path, the 256/255 boundary, a short time-domain block and an
        // empty block, on both channels and in both forms.
        for (std::size_t n : { 1024, 256, 255, 64, 0 })
            for (std::size_t channel : { 0, 1 })
            {
                engine.process(std::span(x).first(n), channel, ir, out);
                engine.process(std::span(x).first(n), channel, irs, outs);
            }
    });
    // Zero means neither form allocated anything inside the lambda, for any of the lengths.
    EXPECT_EQ(count, 0);
}
} // namespace
