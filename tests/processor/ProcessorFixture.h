#pragma once

#include "processor/CvZunMusicAudioProcessor.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

// A freshly constructed processor whose settings file lives in a temporary HOME.
class ProcessorFixture : public testing::Test
{
protected:
    TemporaryHome home;
    std::unique_ptr<CvZunMusicAudioProcessor> processor = std::make_unique<CvZunMusicAudioProcessor>();
};
