// The audio block runs with denormals flushed to zero, and only the block: a signal too quiet for a
// normal float comes out as exact zeros, and the caller's floating-point mode is the same afterwards.
#include "ProcessorFixture.h"

#include <limits>

namespace
{
// Whether this thread keeps denormal floats: flush-to-zero (results) or denormals-are-zero (inputs)
// would turn either of these into 0.
bool threadKeepsDenormals()
{
    volatile float smallestNormal = std::numeric_limits<float>::min();
    volatile float denormal = std::numeric_limits<float>::denorm_min() * 8.0f;
    return smallestNormal * 0.5f != 0.0f && denormal * 1.0f != 0.0f;
}
} // namespace

using ProcessorDenormals = ProcessorFixture;

TEST_F(ProcessorDenormals, ADenormalSignalComesOutAsExactZerosAndTheCallersModeIsKept)
{
    ASSERT_TRUE(threadKeepsDenormals()) << "the test needs a caller that keeps denormals";

    constexpr int blockSize = 1024; // well past the filter's delay of 256 samples
    processor->prepareToPlay(48000.0, blockSize);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    // A few thousand times the smallest denormal: the filter, the distance attenuation and the
    // gain keep it far above the smallest denormal, and far below the smallest normal float.
    const float quiet = std::numeric_limits<float>::denorm_min() * 4096.0f;

    for (int block = 0; block < 3; ++block)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample(c, i, quiet);
        processor->processBlock(buffer, midi);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ(buffer.getSample(c, i), 0.0f) << "block " << block << " channel " << c << " sample " << i;
    }

    EXPECT_TRUE(threadKeepsDenormals()) << "the block's mode must end with the block";
}
