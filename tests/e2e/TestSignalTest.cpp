#include "audio/TestSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(TestSignal, IsAFixedFewSecondsOfStereoClicksAndBurstsWithinFullScale)
{
    const auto audio = TestSignal::make();

    EXPECT_EQ(audio.sampleRate, 48000.0);
    ASSERT_EQ(audio.numChannels(), 2);
    EXPECT_EQ(audio.numFrames(), 4u * 48000u);
    EXPECT_EQ(audio.channels, TestSignal::make().channels);

    for (const auto& channel : audio.channels)
    {
        const auto peak = std::abs(*std::max_element(channel.begin(), channel.end(),
                                                     [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_LE(peak, 1.0f);

        // Lone clicks (one loud sample between silence) and bursts (many non-zero samples).
        int clicks = 0;

        for (std::size_t i = 1; i + 1 < channel.size(); ++i)
            clicks += channel[i] > 0.5f && channel[i - 1] == 0.0f && channel[i + 1] == 0.0f;

        const auto busy = std::count_if(channel.begin(), channel.end(), [](float s) { return s != 0.0f; });
        EXPECT_GE(clicks, 3);
        EXPECT_GT(busy, 3 * 2000);
    }
}

// Every 250 ms an event: a click (a lone sample at 0.9) and then a burst, both on the left channel
// and then both on the right, the other channel silent meanwhile.
TEST(TestSignal, PlacesAClickThenABurstEveryQuarterSecondLeftThenRight)
{
    const auto audio = TestSignal::make();
    struct Event
    {
        std::size_t start;
        int channel;
        bool click;
    };
    const Event events[] = {
        { 12000, 0, true }, { 24000, 0, false }, { 36000, 1, true }, { 48000, 1, false }, { 60000, 0, true },
    };

    for (const auto& e : events)
    {
        SCOPED_TRACE(e.start);
        const auto& on = audio.channels[static_cast<std::size_t>(e.channel)];
        const auto& off = audio.channels[static_cast<std::size_t>(1 - e.channel)];
        EXPECT_EQ(on[e.start - 1], 0.0f);
        if (e.click)
        {
            EXPECT_EQ(on[e.start], 0.9f);
            EXPECT_EQ(on[e.start + 1], 0.0f);
        }
        else
        {
            EXPECT_NE(on[e.start + 1], 0.0f) << "a burst";
        }
        EXPECT_EQ(off[e.start], 0.0f);
        EXPECT_EQ(off[e.start + 1], 0.0f);
    }
}
