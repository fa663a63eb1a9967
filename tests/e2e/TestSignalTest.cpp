#include "audio/TestSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST (TestSignal, IsAFixedFewSecondsOfStereoClicksAndBurstsWithinFullScale)
{
    const auto audio = TestSignal::make();

    EXPECT_EQ (audio.sampleRate, 48000.0);
    ASSERT_EQ (audio.numChannels(), 2);
    EXPECT_EQ (audio.numFrames(), 4u * 48000u);
    EXPECT_EQ (audio.channels, TestSignal::make().channels);

    for (const auto& channel : audio.channels)
    {
        const auto peak = std::abs (*std::max_element (channel.begin(), channel.end(),
                                                       [] (float a, float b) { return std::abs (a) < std::abs (b); }));
        EXPECT_LE (peak, 1.0f);

        // Lone clicks (one loud sample between silence) and bursts (many non-zero samples).
        int clicks = 0;

        for (std::size_t i = 1; i + 1 < channel.size(); ++i)
            clicks += channel[i] > 0.5f && channel[i - 1] == 0.0f && channel[i + 1] == 0.0f;

        const auto busy = std::count_if (channel.begin(), channel.end(), [] (float s) { return s != 0.0f; });
        EXPECT_GE (clicks, 3);
        EXPECT_GT (busy, 3 * 2000);
    }
}
