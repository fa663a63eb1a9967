#include "ProcessorFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Noise.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int latency = 256;

// Runs a stereo signal through a processor in blocks, bypassed where the schedule says, and keeps the
// first channel of what comes out.
class Feeder
{
public:
    Feeder(CvZunMusicAudioProcessor& processorIn, double rate, int blockSizeIn)
        : processor(processorIn),
          blockSize(blockSizeIn)
    {
        processor.prepareToPlay(rate, blockSize);
    }

    // Feeds `input` (both channels alike); bypassed(i) says whether the block starting at sample i is
    // bypassed, as the host decides at its blocks' starts.
    template <typename Bypassed>
    std::vector<float> feed(const std::vector<float>& input, Bypassed bypassed)
    {
        std::vector<float> output;
        juce::MidiBuffer midi;
        for (std::size_t start = 0; start < input.size(); start += static_cast<std::size_t>(blockSize))
        {
            const auto n = static_cast<int>(std::min(input.size() - start, static_cast<std::size_t>(blockSize)));
            juce::AudioBuffer<float> buffer(2, n);
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom(c, 0, input.data() + start, n);

            if (bypassed(start))
                processor.processBlockBypassed(buffer, midi);
            else
                processor.processBlock(buffer, midi);
            output.insert(output.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + n);
        }
        return output;
    }

    std::vector<float> feed(const std::vector<float>& input)
    {
        return feed(input, [](std::size_t) { return false; });
    }

private:
    CvZunMusicAudioProcessor& processor;
    int blockSize;
};

std::vector<float> silence(std::size_t n)
{
    return std::vector<float>(n, 0.0f);
}
} // namespace

class ProcessorTimingTest : public ProcessorFixture
{};

TEST_F(ProcessorTimingTest, ReportsTheFiltersLatencyAndTailAtEveryRateAndBlockSize)
{
    EXPECT_EQ(processor->getLatencySamples(), latency) << "before the first prepare";

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int blockSize : { 1, 64, 500, 512, 4096 })
        {
            processor->prepareToPlay(rate, blockSize);
            EXPECT_EQ(processor->getLatencySamples(), latency) << rate << " Hz, blocks of " << blockSize;
            EXPECT_DOUBLE_EQ(processor->getTailLengthSeconds(), 254.0 / rate);
        }
}

// What the latency and the tail describe: an impulse peaks `latency` samples later, and nothing is heard
// after the tail once the latency is taken off.
TEST_F(ProcessorTimingTest, AnImpulsePeaksAfterTheLatencyAndEndsWithTheTail)
{
    Feeder run(*processor, 48000.0, 64);
    run.feed(silence(9600)); // the values settle

    auto input = silence(4096);
    const std::size_t at = 1000;
    input[at] = 1.0f;
    const auto output = run.feed(input);

    std::size_t peak = 0, last = 0;
    for (std::size_t i = 0; i < output.size(); ++i)
    {
        if (std::abs(output[i]) > std::abs(output[peak]))
            peak = i;
        if (std::abs(output[i]) > 1e-12f)
            last = i;
    }
    EXPECT_EQ(peak, at + latency);
    EXPECT_EQ(last, at + latency + static_cast<std::size_t>(CvZunMusicAudioProcessor::tailSamples));
}

TEST_F(ProcessorTimingTest, BypassGivesTheInputDelayedByTheLatencyExactly)
{
    Feeder run(*processor, 48000.0, 500);
    const auto input = Noise::samples<float>(30000, 7);
    const auto output = run.feed(input, [](std::size_t) { return true; });

    // The bypass ramp runs for the first 100 ms after the first block; from then on it is the delay line alone.
    for (std::size_t i = 6000; i < input.size(); ++i)
        ASSERT_EQ(output[i], input[i - latency]) << "sample " << i;
}

// The filter hears every bypassed block, so once bypass is over and its ramp has run, the output is what
// it would have been had the effect never been bypassed.
TEST_F(ProcessorTimingTest, LeavingBypassSoundsAsIfItHadNeverBeenBypassed)
{
    auto other = std::make_unique<CvZunMusicAudioProcessor>(settingsFolder());
    Feeder bypassedOnce(*processor, 48000.0, 512), never(*other, 48000.0, 512);
    const auto input = Noise::samples<float>(48000, 8);

    const auto a = bypassedOnce.feed(input, [](std::size_t i) { return i >= 4096 && i < 20480; });
    const auto b = never.feed(input);

    // Bypass ends at the block from 20480, whose end starts the ramp back; 100 ms later it is over.
    for (std::size_t i = 20480 + 512 + 4800; i < input.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "sample " << i;
}

TEST_F(ProcessorTimingTest, SwitchingBypassNeverSteps)
{
    constexpr double rate = 48000.0;
    std::vector<float> sine(48000);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float>(0.5 * std::sin(2.0 * juce::MathConstants<double>::pi * 1000.0 * i / rate));

    for (const int blockSize : { 1, 64, 512 })
    {
        auto fresh = std::make_unique<CvZunMusicAudioProcessor>(settingsFolder());
        Feeder run(*fresh, rate, blockSize);
        run.feed(silence(9600));
        const auto output = run.feed(sine, [](std::size_t i) { return (i >= 7001 && i < 21000) || i >= 33333; });

        float sineStep = 0.0f, largestStep = 0.0f;
        for (std::size_t i = 1; i < sine.size(); ++i)
        {
            sineStep = std::max(sineStep, std::abs(sine[i] - sine[i - 1]));
            largestStep = std::max(largestStep, std::abs(output[i] - output[i - 1]));
        }
        EXPECT_LE(largestStep, 1.5f * sineStep) << "blocks of " << blockSize;
    }
}

TEST_F(ProcessorTimingTest, BypassedBlocksAllocateNothing)
{
    constexpr int maximumBlock = 1024;
    processor->prepareToPlay(48000.0, maximumBlock);
    juce::AudioBuffer<float> buffer(2, maximumBlock);
    juce::MidiBuffer midi;
    const auto noise = Noise::samples<float>(maximumBlock, 9);
    for (int c = 0; c < 2; ++c)
        buffer.copyFrom(c, 0, noise.data(), maximumBlock);

    // Into bypass, through it and out again, with a value moving, in blocks of several lengths.
    const bool bypassedBlocks[] = { false, true, true, true, true, false, false, true, false };
    int round = 0;
    for (const bool bypassed : bypassedBlocks)
    {
        processor->hostDistance->setValue(0.1f * static_cast<float>(++round));
        for (const int size : { maximumBlock, 64, 0, 1, 511 })
        {
            juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), 2, size);
            AllocationCounter counter;
            if (bypassed)
                processor->processBlockBypassed(block, midi);
            else
                processor->processBlock(block, midi);
            ASSERT_EQ(counter.count(), 0) << "round " << round << " block of " << size;
        }
    }
}
