#pragma once

#include "processor/CvZunMusicAudioProcessor.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>

// A freshly constructed processor that keeps its settings file in a folder of the test's own.
class ProcessorFixture : public testing::Test
{
protected:
    // The folder that stands for the user's configuration folder, for every processor of the test.
    juce::File settingsFolder() const { return juce::File(settings.path.string()); }

    TemporaryFolder settings;
    std::unique_ptr<CvZunMusicAudioProcessor> processor = std::make_unique<CvZunMusicAudioProcessor>(settingsFolder());
};
