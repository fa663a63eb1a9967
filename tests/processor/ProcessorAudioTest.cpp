#include "ProcessorFixture.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr double testSampleRate = 48000.0;
constexpr int testBlockSize = 480;

struct NoDelegate : EqManagerDelegate
{
    double getDistance() override { return 0.0; }
    double getTemperature() override { return 0.0; }
    double getHumidity() override { return 0.0; }
    double getWetRatio() override { return 0.0; }
};

// The filter driven directly in double precision with the values the processor is meant to pass
// on, each new value posted once: the processor must add nothing to it but the float conversions
// at its two ends.
class ReferenceFilter
{
public:
    ReferenceFilter(int numChannels, int maximumBlockSize) : channels(static_cast<size_t>(numChannels))
    {
        filter.prepare(testSampleRate, maximumBlockSize, numChannels);
    }

    void process(const juce::AudioBuffer<float>& input, const CvZunMusicAudioProcessor& values)
    {
        post(filter.distanceRamp, posted[0], singlePrecisionValue(values.distanceParameter));
        post(filter.distanceAttRamp, posted[1], singlePrecisionValue(values.distanceAttParameter));
        post(filter.gainRamp, posted[2], singlePrecisionValue(values.gainParameter));

        for (int c = 0; c < input.getNumChannels(); ++c)
        {
            auto& samples = channels[static_cast<size_t>(c)];
            samples.assign(input.getReadPointer(c), input.getReadPointer(c) + input.getNumSamples());
            filter.applyFir(samples, c);
        }

        const int n = input.getNumSamples();
        for (auto* ramp : { &filter.distanceRamp, &filter.distanceAttRamp, &filter.wetRamp, &filter.temperatureRamp,
                            &filter.humidityRamp, &filter.gainRamp })
            ramp->advance(n);
    }

    const std::vector<double>& output(int channel) const { return channels[static_cast<size_t>(channel)]; }

private:
    static void post(RampedValue& ramp, double& last, double value)
    {
        if (value != last)
            ramp.setTarget(value);
        last = value;
    }

    static double singlePrecisionValue(const ProcessorParameter& parameter)
    {
        return static_cast<double>(static_cast<float>(parameter.value.load()));
    }

    NoDelegate delegate;
    EqManager filter { &delegate };
    std::vector<std::vector<double>> channels;
    double posted[3] = { 27.4320000001, 1.5, 1.0 }; // where the filter's ramps start
};

enum class Signal
{
    Sine,
    Impulse
};

void fill(juce::AudioBuffer<float>& buffer, Signal signal, int blockIndex)
{
    buffer.clear();
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        float* samples = buffer.getWritePointer(c);
        if (signal == Signal::Impulse)
        {
            // One impulse per channel every few blocks, each channel at its own place.
            if (blockIndex % 4 == 0)
                samples[(37 * c + 11) % buffer.getNumSamples()] = 0.9f;
            continue;
        }
        const double frequency = 220.0 * (c + 1);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double t = (blockIndex * buffer.getNumSamples() + i) / testSampleRate;
            samples[i] = static_cast<float>(0.5 * std::sin(2.0 * juce::MathConstants<double>::pi * frequency * t + c));
        }
    }
}

// The float output may differ from the double reference only by its own rounding (plus the
// last bits of the transforms in a second filter instance).
void expectWithinFloatRounding(float actual, double expected, int channel, int sample)
{
    const double tolerance = std::abs(expected) * std::ldexp(1.0, -23) + 1e-12;
    ASSERT_NEAR(actual, expected, tolerance) << "channel " << channel << " sample " << sample;
}

juce::AudioChannelSet channelSetFor(int numChannels)
{
    switch (numChannels)
    {
        case 1: return juce::AudioChannelSet::mono();
        case 2: return juce::AudioChannelSet::stereo();
        case 6: return juce::AudioChannelSet::create5point1();
        default: return juce::AudioChannelSet::discreteChannels(numChannels);
    }
}

void useChannels(CvZunMusicAudioProcessor& processor, int numChannels)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(channelSetFor(numChannels));
    layout.outputBuses.add(channelSetFor(numChannels));
    ASSERT_TRUE(processor.setBusesLayout(layout));
    ASSERT_EQ(processor.getTotalNumOutputChannels(), numChannels);
}

double meterOf(CvZunMusicAudioProcessor& processor, int channel)
{
    return processor.vuManager.levels[VuManager::outputRow][static_cast<size_t>(channel)]->load();
}
} // namespace

class ProcessorOutput : public ProcessorFixture, public testing::WithParamInterface<std::tuple<int, Signal>>
{};

TEST_P(ProcessorOutput, EqualsTheDoubleFilterAcrossParameterChangesAndMetersEachChannel)
{
    const auto [numChannels, signal] = GetParam();
    useChannels(*processor, numChannels);
    processor->prepareToPlay(testSampleRate, testBlockSize);
    ReferenceFilter reference(numChannels, testBlockSize);

    juce::AudioBuffer<float> buffer(numChannels, testBlockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < 30; ++block)
    {
        // Changes at rest, in the middle of a ramp and while two values move.
        if (block == 3)
            processor->hostDistance->setValue(0.8f);
        if (block == 8)
            processor->hostGain->setValue(0.4f);
        if (block == 9)
            processor->hostDistanceAtt->setValue(0.7f);
        if (block == 16)
            processor->hostDistance->setValue(0.0f);

        fill(buffer, signal, block);
        reference.process(buffer, *processor);
        processor->processBlock(buffer, midi);

        for (int c = 0; c < numChannels; ++c)
        {
            const auto& expected = reference.output(c);
            for (int i = 0; i < testBlockSize; ++i)
                expectWithinFloatRounding(buffer.getSample(c, i), expected[static_cast<size_t>(i)], c, i);

            if (c < VuManager::numMeteredChannels)
            {
                double peak = 0.0;
                for (double v : expected)
                    peak = std::max(peak, std::abs(v));
                ASSERT_NEAR(meterOf(*processor, c), peak, peak * 1e-12 + 1e-15)
                    << "block " << block << " channel " << c;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProcessorOutput,
                         testing::Combine(testing::Values(1, 2, 6, 16, 20),
                                          testing::Values(Signal::Sine, Signal::Impulse)),
                         [](const auto& testCase) {
                             return std::to_string(std::get<0>(testCase.param)) + "Channels"
                                  + (std::get<1>(testCase.param) == Signal::Sine ? "Sine" : "Impulse");
                         });

class ProcessorAudioTest : public ProcessorFixture
{
protected:
    // The filter starts on the preset values, the records on their single-precision roundings:
    // the first 100 ms after a prepare move between the two.
    void prepareAndSettle(double rate, int blockSize)
    {
        processor->prepareToPlay(rate, blockSize);
        juce::AudioBuffer<float> buffer(2, blockSize);
        juce::MidiBuffer midi;
        fill(buffer, Signal::Sine, 0);
        // The block that posts, the ramp's own length and one block for the last bit.
        for (int samples = 0; samples <= static_cast<int>(rate * 0.1) + 2 * blockSize; samples += blockSize)
            processor->processBlock(buffer, midi);
        ASSERT_EQ(processor->eqManager.distanceRamp.step, 0.0);
        ASSERT_EQ(processor->eqManager.gainRamp.step, 0.0);
    }
};

TEST_F(ProcessorAudioTest, AnEmptyBlockClearsTheMetersAndStillStartsARamp)
{
    prepareAndSettle(testSampleRate, testBlockSize);
    juce::MidiBuffer midi;
    ASSERT_GT(meterOf(*processor, 0), 0.0);
    ASSERT_GT(meterOf(*processor, 1), 0.0);

    processor->hostGain->setValue(0.3f);
    juce::AudioBuffer<float> empty(2, 0);
    processor->processBlock(empty, midi);

    EXPECT_EQ(meterOf(*processor, 0), 0.0);
    EXPECT_EQ(meterOf(*processor, 1), 0.0);
    const auto& gainRamp = processor->eqManager.gainRamp;
    EXPECT_EQ(gainRamp.target, static_cast<double>(static_cast<float>(processor->gainParameter.value.load())));
    EXPECT_EQ(gainRamp.current, 1.000000238418579);
    EXPECT_LT(gainRamp.step, 0.0);
}

TEST_F(ProcessorAudioTest, AHostChangeBecomesTheTargetAtTheEndOfItsBlockAndTakesAHundredMilliseconds)
{
    prepareAndSettle(44100.0, 441);
    juce::AudioBuffer<float> buffer(2, 441);
    juce::MidiBuffer midi;
    const auto& ramp = processor->eqManager.distanceRamp;

    processor->hostDistance->setValue(1.0f);
    fill(buffer, Signal::Sine, 0);
    processor->processBlock(buffer, midi);
    EXPECT_EQ(ramp.current, 27.4320011138916);        // this block still ran on the old value
    const double expectedTarget = 152.39999389648438; // the stored maximum, through single precision
    EXPECT_EQ(ramp.target, expectedTarget);

    // 4410 samples at 44100 Hz: ten blocks, and an eleventh may finish the last bit.
    for (int block = 0; block < 9; ++block)
        processor->processBlock(buffer, midi);
    EXPECT_LT(ramp.current, ramp.target);
    processor->processBlock(buffer, midi);
    processor->processBlock(buffer, midi);
    EXPECT_EQ(ramp.current, expectedTarget);
    EXPECT_EQ(ramp.step, 0.0);
}

TEST_F(ProcessorAudioTest, ProcessBlockAllocatesNothingOncePrepared)
{
    constexpr int maximumBlock = 1024;
    processor->prepareToPlay(testSampleRate, maximumBlock);
    juce::AudioBuffer<float> buffer(2, maximumBlock);
    juce::MidiBuffer midi;
    fill(buffer, Signal::Sine, 0);

    // Settled, then ramping with changes arriving between blocks, with full, shorter and empty blocks.
    const int blockSizes[] = { maximumBlock, maximumBlock, 64, 0, 1, 512, maximumBlock };
    const float distances[] = { 0.5f, 0.9f, 0.1f };
    for (int round = 0; round < 4; ++round)
    {
        if (round > 0)
        {
            processor->hostDistance->setValue(distances[round - 1]);
            processor->hostGain->setValue(0.2f * static_cast<float>(round));
        }
        for (int size : blockSizes)
        {
            juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), 2, size);
            AllocationCounter counter;
            processor->processBlock(block, midi);
            ASSERT_EQ(counter.count(), 0) << "round " << round << " block of " << size;
        }
    }
}

// An instance whose AudioSuite answer and clock the test decides.
class OfflineTestProcessor : public CvZunMusicAudioProcessor
{
public:
    using CvZunMusicAudioProcessor::CvZunMusicAudioProcessor;

    bool audioSuite = true;
    std::chrono::steady_clock::time_point now {};

protected:
    bool runsAsAudioSuite() override { return audioSuite; }
    std::chrono::steady_clock::time_point steadyNow() const override { return now; }
};

class OfflineSnap : public testing::Test
{
protected:
    // Prepares, lets the given time pass, changes the gain and runs one block. True when the
    // block took the new gain over at once.
    bool snapsAfter(std::chrono::steady_clock::duration sincePrepare)
    {
        juce::AudioBuffer<float> buffer(2, testBlockSize);
        juce::MidiBuffer midi;
        fill(buffer, Signal::Sine, 0);
        processor.processBlock(buffer, midi);

        processor.hostGain->setValue(processor.hostGain->getValue() > 0.3f ? 0.25f : 0.5f);
        processor.now = preparedAt + sincePrepare;
        processor.processBlock(buffer, midi);

        const auto& ramp = processor.eqManager.gainRamp;
        return ramp.current == static_cast<double>(static_cast<float>(processor.gainParameter.value.load()))
            && ramp.step == 0.0;
    }

    void prepareAt(std::chrono::steady_clock::time_point time)
    {
        preparedAt = time;
        processor.now = time;
        processor.prepareToPlay(testSampleRate, testBlockSize);
    }

    TemporaryFolder settings;
    OfflineTestProcessor processor { juce::File(settings.path.string()) };
    std::chrono::steady_clock::time_point preparedAt {};
};

TEST_F(OfflineSnap, TakesValuesOverFrom501MillisecondsAfterEachPrepare)
{
    using std::chrono::milliseconds;
    const auto start = std::chrono::steady_clock::time_point {} + std::chrono::hours(1);

    prepareAt(start);
    EXPECT_FALSE(snapsAfter(milliseconds(0)));
    EXPECT_FALSE(snapsAfter(milliseconds(500)));
    EXPECT_FALSE(snapsAfter(milliseconds(500) + std::chrono::microseconds(999)));
    EXPECT_TRUE(snapsAfter(milliseconds(501)));
    EXPECT_TRUE(snapsAfter(milliseconds(5000)));

    // A new prepare starts the wait again.
    prepareAt(start + milliseconds(6000));
    EXPECT_FALSE(snapsAfter(milliseconds(400)));
    EXPECT_TRUE(snapsAfter(milliseconds(600)));
}

TEST_F(OfflineSnap, ARealTimeInstanceNeverSnaps)
{
    processor.audioSuite = false;
    prepareAt(std::chrono::steady_clock::time_point {} + std::chrono::hours(1));
    EXPECT_FALSE(snapsAfter(std::chrono::minutes(10)));
}

// Whether an instance runs offline is asked at its first prepare only: a later one (a longer block
// prepares again, on the audio thread) keeps that answer.
class OfflineAnswer : public OfflineSnap, public testing::WithParamInterface<bool>
{};

TEST_P(OfflineAnswer, TheFirstPreparesAnswerHoldsThroughLaterPrepares)
{
    const bool offline = GetParam();
    const auto start = std::chrono::steady_clock::time_point {} + std::chrono::hours(1);

    processor.audioSuite = offline;
    prepareAt(start);
    processor.audioSuite = !offline;
    prepareAt(start + std::chrono::seconds(1));
    EXPECT_EQ(snapsAfter(std::chrono::milliseconds(600)), offline);
}

INSTANTIATE_TEST_SUITE_P(FirstAnswer, OfflineAnswer, testing::Bool(), [](const testing::TestParamInfo<bool>& answer) {
    return std::string(answer.param ? "Offline" : "RealTime");
});

// The top of the distance range is no float, so a value clamped to it is stored as it is; the audio
// path still takes it through single precision, as it takes every value from the host.
TEST_F(ProcessorAudioTest, AValueClampedToTheTopOfTheRangeReachesTheFilterThroughSinglePrecision)
{
    prepareAndSettle(testSampleRate, testBlockSize);
    processor->hostDistance->setValue(1.2f);
    ASSERT_EQ(processor->distanceParameter.value.load(), 152.4000000006);

    juce::AudioBuffer<float> buffer(2, testBlockSize);
    juce::MidiBuffer midi;
    fill(buffer, Signal::Sine, 0);
    processor->processBlock(buffer, midi);
    EXPECT_EQ(processor->eqManager.distanceRamp.target, 152.39999389648438);
}
