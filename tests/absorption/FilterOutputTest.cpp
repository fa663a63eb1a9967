#include "absorption/EqManager.h"
#include "tests/absorption/ReferenceFilter.h"
#include "tests/dsp/Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
using Signal = std::vector<double>;

// Blocks of 256 samples and more are filtered by FFT, whose inverse may round differently from the
// reference's; this far and no farther, relative to the largest output of the stream. Shorter
// blocks are summed in the time domain and must match exactly when both use the same taps. The
// filter's design rounds its last bits apart from the plain steps (its own exponential and a real
// inverse), and the whole output must stay as close to that of the plain steps too.
constexpr double fftTolerance = 1e-13;
constexpr double plainStepsTolerance = 1e-13;

// New targets posted with a block, as the processor posts the host's values. The processor keeps
// the air and the wet ratio fixed; the filter follows them all the same, where a schedule moves them.
struct Change
{
    std::size_t block;
    double distance;
    double distanceAtt;
    double gain;
    double temperature = 14.0;
    double humidity = 74.0;
    double wet = 1.0;
};

struct Schedule
{
    const char* name;
    double sampleRate;
    int maxBlock;
    int channels;
    std::vector<int> blocks; // block lengths, repeated until `numBlocks` have run
    std::size_t numBlocks;
    std::vector<Change> changes;
};

std::ostream& operator<<(std::ostream& out, const Schedule& s)
{
    return out << s.name;
}

// Only a value that differs from the newest target is posted: a ramp restarts whenever it takes one.
void post(RampedValue& ramp, double value)
{
    if (value != (ramp.pending ? ramp.pendingValue : ramp.target))
        ramp.setTarget(value);
}

class FilterOutput : public testing::TestWithParam<Schedule>
{};

TEST_P(FilterOutput, IsTheReferenceFilterOutputForEveryBlockAndChannel)
{
    const Schedule& s = GetParam();
    EqManager eq(nullptr);
    eq.prepare(s.sampleRate, s.maxBlock, s.channels);
    reference::ReferenceFilter expected(s.sampleRate, s.maxBlock, s.channels, reference::filtersOwnDesign);
    reference::ReferenceFilter plainSteps(s.sampleRate, s.maxBlock, s.channels, reference::design);

    double distance = 27.4320000001, distanceAtt = 1.5, gain = 1.0, temperature = 14.0, humidity = 74.0, wet = 1.0;
    unsigned seed = 7;
    double peak = 0.0;
    double worst = 0.0;
    double plainPeak = 0.0;
    double plainWorst = 0.0;
    for (std::size_t b = 0; b < s.numBlocks; ++b)
    {
        for (const Change& change : s.changes)
            if (change.block == b)
            {
                distance = change.distance;
                distanceAtt = change.distanceAtt;
                gain = change.gain;
                temperature = change.temperature;
                humidity = change.humidity;
                wet = change.wet;
            }
        for (auto [real, same, plain, value] :
             { std::tuple { &eq.distanceRamp, &expected.distance, &plainSteps.distance, distance },
               std::tuple { &eq.distanceAttRamp, &expected.distanceAtt, &plainSteps.distanceAtt, distanceAtt },
               std::tuple { &eq.gainRamp, &expected.gain, &plainSteps.gain, gain },
               std::tuple { &eq.temperatureRamp, &expected.temperature, &plainSteps.temperature, temperature },
               std::tuple { &eq.humidityRamp, &expected.humidity, &plainSteps.humidity, humidity },
               std::tuple { &eq.wetRamp, &expected.wet, &plainSteps.wet, wet } })
        {
            post(*real, value);
            post(*same, value);
            post(*plain, value);
        }

        const int n = s.blocks[b % s.blocks.size()];
        for (int c = 0; c < s.channels; ++c)
        {
            Signal block = reference::noise(static_cast<std::size_t>(n), seed++);
            const Signal want = expected.apply(block, c);
            const Signal plain = plainSteps.apply(block, c);
            eq.applyFir(block, c);

            for (std::size_t i = 0; i < plain.size(); ++i)
            {
                plainPeak = std::max(plainPeak, std::abs(plain[i]));
                plainWorst = std::max(plainWorst, std::abs(block[i] - plain[i]));
            }
            if (n < 256)
            {
                ASSERT_EQ(block, want) << "block " << b << " of " << n << " samples, channel " << c;
                continue;
            }
            for (std::size_t i = 0; i < want.size(); ++i)
            {
                peak = std::max(peak, std::abs(want[i]));
                worst = std::max(worst, std::abs(block[i] - want[i]));
            }
        }

        for (RampedValue* ramp : { &eq.distanceRamp, &eq.distanceAttRamp, &eq.wetRamp, &eq.temperatureRamp,
                                   &eq.humidityRamp, &eq.gainRamp })
            ramp->advance(n);
        expected.advance(n);
        plainSteps.advance(n);
    }
    RecordProperty("maxDeviationRelativeToPeak", testing::PrintToString(peak > 0.0 ? worst / peak : 0.0));
    RecordProperty("maxDeviationFromThePlainStepsRelativeToPeak",
                   testing::PrintToString(plainPeak > 0.0 ? plainWorst / plainPeak : 0.0));
    EXPECT_LE(worst, fftTolerance * peak) << "largest deviation " << worst << " against a peak of " << peak;
    EXPECT_LE(plainWorst, plainStepsTolerance * plainPeak)
        << "largest deviation from the plain steps " << plainWorst << " against a peak of " << plainPeak;
}

// Every length from 1 to 8192 class by class, odd and even, below and above the FFT threshold.
const std::vector<int> everySize { 1,   2,   3,    7,    64,   127,  128,  255,  256,  257,  300,  480, 511,
                                   512, 513, 1000, 1023, 1024, 1025, 2047, 2048, 4095, 4096, 8191, 8192 };

INSTANTIATE_TEST_SUITE_P(
    Schedules, FilterOutput,
    testing::Values(Schedule { "StereoEverySizeWhileMoving",
                               48000.0,
                               8192,
                               2,
                               everySize,
                               75,
                               { { 1, 60.0, 1.5, 1.0 },
                                 { 9, 5.0, 3.0, 0.5 },
                                 { 20, 300.0, 1.5, 2.0 },
                                 { 33, 1.0, 0.0, 1.0 },
                                 { 50, 0.0, 6.0, 0.25 },
                                 { 60, 27.4320000001, 1.5, 1.0 } } },
                    Schedule { "MonoAutomationIn480",
                               48000.0,
                               480,
                               1,
                               { 480 },
                               40,
                               { { 2, 80.0, 1.5, 1.0 }, { 5, 10.0, 1.5, 1.0 }, { 20, 10.0, 4.0, 0.3 } } },
                    Schedule { "SixChannelsAt44k1",
                               44100.9,
                               256,
                               6,
                               { 256, 200, 256, 1, 256 },
                               40,
                               { { 3, 45.0, 1.5, 1.0 }, { 15, 45.0, 1.5, 3.0 }, { 16, 2.0, 1.5, 3.0 } } },
                    Schedule { "ShortBlocksAt96k",
                               96000.0,
                               128,
                               2,
                               { 1, 17, 64, 128, 100 },
                               160,
                               { { 10, 500.0, 1.5, 1.0 }, { 90, 20.0, 2.0, 1.5 } } },
                    Schedule { "LongBlocksSettled", 48000.0, 4096, 2, { 4096, 2048, 1024, 512 }, 12, {} },
                    // Nothing but the gain moves: the filter stays, and the level still ramps within each block.
                    Schedule { "StereoGainAloneMoving",
                               48000.0,
                               512,
                               2,
                               { 512, 64, 300 },
                               30,
                               { { 3, 27.4320000001, 1.5, 0.25 }, { 12, 27.4320000001, 1.5, 2.0 } } },
                    Schedule { "StereoAirAndWetMoving",
                               48000.0,
                               1024,
                               2,
                               { 480, 300, 1024 },
                               60,
                               { { 2, 27.4320000001, 1.5, 1.0, 14.0, 40.0, 1.0 },
                                 { 8, 27.4320000001, 1.5, 1.0, 14.0, 60.0, 1.0 },
                                 { 20, 27.4320000001, 1.5, 1.0, 25.0, 60.0, 1.0 },
                                 { 30, 27.4320000001, 1.5, 1.0, 25.0, 60.0, 0.5 },
                                 { 40, 27.4320000001, 1.5, 1.0, 25.0, 74.0, 0.25 },
                                 { 48, 27.4320000001, 1.5, 1.0, 14.0, 74.0, 1.0 } } }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });
} // namespace
