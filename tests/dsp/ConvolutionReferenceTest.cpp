/*
 * Runs the engine and reference::ReferenceConvolution side by side over block schedules, channel
 * counts and domains. Blocks that the reference handles in the time domain must match bit for bit.
 * For FFT blocks the worst absolute deviation and the peak output are gathered over the whole
 * stream, and only at the end is the deviation checked against fftTolerance times the peak. Every
 * third block, counting from the first, uses one impulse response; the others use the previous
 * block's last response plus a new one.
 */
#include "audio/dsp/ConvolutionAlgorithm.h"
#include "tests/dsp/Reference.h"
#include "tests/dsp/ReferenceConvolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using namespace cv::audio::dsp;
using Engine = ConvolutionAlgorithm<ConvolutionMode::DynamicIR, ConvolutionOptimization::Standard, double>;
using Signal = std::vector<double>;

// The FFT path may round differently from the reference's complex inverse; this far and no farther,
// relative to the largest output of the stream. Blocks summed in the time domain must match exactly.
constexpr double fftTolerance = 1e-13;

struct StreamCase
{
    const char* name;
    ConvolutionDomain domain;
    std::size_t irLength;
    std::size_t maxBlock;
    std::size_t channels;
    std::vector<std::size_t> blocks;
};

std::ostream& operator<<(std::ostream& out, const StreamCase& c)
{
    return out << c.name;
}

reference::ReferenceConvolution::Domain referenceDomain(ConvolutionDomain domain)
{
    // Auto, and any value outside the two named domains, maps to the reference's Auto.
    switch (domain)
    {
        case ConvolutionDomain::Time: return reference::ReferenceConvolution::Domain::Time;
        case ConvolutionDomain::Frequency: return reference::ReferenceConvolution::Domain::Frequency;
        default: return reference::ReferenceConvolution::Domain::Auto;
    }
}

class ConvolutionAgainstReference : public testing::TestWithParam<StreamCase>
{};

// The filter's pattern of impulse responses: one per block while it stands still (the same one
// again and again), two per block while it moves (the last block's end filter and a new one).
TEST_P(ConvolutionAgainstReference, GivesTheReferenceOutputForEveryBlockChannelAndImpulseResponse)
{
    const auto& c = GetParam();
    Engine engine;
    ASSERT_TRUE(engine.prepare(c.maxBlock, c.channels, c.irLength, c.domain));
    reference::ReferenceConvolution expected(c.maxBlock, c.channels, c.irLength, referenceDomain(c.domain));

    Signal previousIr = reference::noise(c.irLength, 500);
    unsigned seed = 1000;
    double peak = 0.0;
    double worst = 0.0;
    for (std::size_t b = 0; b < c.blocks.size(); ++b)
    {
        const std::size_t n = c.blocks[b];
        // Blocks 0, 3, 6 and so on stand still; the rest move.
        const bool moving = b % 3 != 0;
        std::vector<Signal> irs { previousIr };
        if (moving)
            irs.push_back(reference::noise(c.irLength, seed++));

        for (std::size_t channel = 0; channel < c.channels; ++channel)
        {
            // Each channel gets its own input, because the seed rises per channel as well as per
            // new impulse response.
            const Signal x = reference::noise(n, seed++);
            const auto want = expected.process(x, channel, irs);
            std::vector<Signal> got;
            // Moving blocks use the several-IR form. Still blocks use the one-IR form, writing
            // into a single entry so that got has one output to compare.
            if (moving)
                engine.process(x, channel, irs, got);
            else
                engine.process(x, channel, irs[0], got.emplace_back());

            ASSERT_EQ(got.size(), want.size());
            for (std::size_t j = 0; j < want.size(); ++j)
            {
                ASSERT_EQ(got[j].size(), n);
                // byFft(n) decides by block length which blocks are expected to match exactly.
                if (!expected.byFft(n))
                {
                    ASSERT_EQ(got[j], want[j]) << "time domain, block " << b << ", channel " << channel;
                    continue;
                }
                for (std::size_t i = 0; i < n; ++i)
                {
                    peak = std::max(peak, std::abs(want[j][i]));
                    worst = std::max(worst, std::abs(got[j][i] - want[j][i]));
                }
            }
        }
        // A moving block passes its new response on as the next block's start filter. A still
        // block passes the same response again.
        previousIr = irs.back();
    }
    // With a zero peak the ratio is reported as 0, to avoid dividing by zero.
    RecordProperty("maxDeviationRelativeToPeak", testing::PrintToString(peak > 0.0 ? worst / peak : 0.0));
    EXPECT_LE(worst, fftTolerance * peak) << "largest deviation " << worst << " against a peak of " << peak;
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, ConvolutionAgainstReference,
    testing::Values(
        StreamCase { "AutoStereoEverySize", ConvolutionDomain::Auto, 512, 8192, 2, { 1,    2,    3,    7,    8,    9,
                                                                                     64,   255,  256,  257,  300,  511,
                                                                                     512,  513,  1000, 1023, 1024, 1025,
                                                                                     2047, 2048, 4096, 4097, 8191, 8192,
                                                                                     100,  256,  256,  256,  512,  512,
                                                                                     0,    512 } },
        StreamCase { "AutoFiveChannels", ConvolutionDomain::Auto, 512, 512, 5, { 512, 512, 480, 256, 64, 512 } },
        StreamCase { "AutoBeyondTheTable", ConvolutionDomain::Auto, 512, 20000, 1, { 20000, 17000, 300, 16873 } },
        StreamCase { "AutoShortImpulseResponse", ConvolutionDomain::Auto, 300, 300, 2, { 300, 299, 256, 1 } },
        StreamCase { "TimeOnly", ConvolutionDomain::Time, 512, 1024, 2, { 300, 1024, 17, 1 } },
        StreamCase { "FrequencyOnly", ConvolutionDomain::Frequency, 512, 512, 2, { 1, 100, 512, 3, 255 } },
        StreamCase { "FrequencyTiny", ConvolutionDomain::Frequency, 5, 16, 1, { 16, 3, 16, 1 } }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });
} // namespace
