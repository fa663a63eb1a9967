/*
 * Checks the processor's fixed answers to JUCE, the values it serves to the response curve, its
 * editor, the bus layouts it accepts, its one-shot timer and the plugin factory. Most tests use
 * the fixture's processor, which is built in a temporary settings folder. The tests that need a
 * different construction build their own processor: one sets a wrapper type first, one times the
 * construction, and one goes through the factory. The timer test runs the message loop itself,
 * because the processor's parameter gestures only happen on that loop.
 */
#include "ProcessorFixture.h"
#include "tests/support/ListenerRecorder.h"
#include "tests/support/TemporaryHome.h"

#include <utility>
#include <vector>

// Declared here so the factory test can call it; the plugin code defines it.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

using ProcessorCoreTest = ProcessorFixture;

TEST_F(ProcessorCoreTest, AnswersTheFrameworksFixedQueries)
{
    EXPECT_EQ(processor->getName(), "ZunMusic");
    EXPECT_EQ(processor->getTailLengthSeconds(), 0.0) << "no rate to count it in before the first prepare";
    EXPECT_EQ(processor->getLatencySamples(), 256); // half the filter's length
    EXPECT_FALSE(processor->acceptsMidi());
    EXPECT_FALSE(processor->producesMidi());
    EXPECT_FALSE(processor->isMidiEffect());
    EXPECT_TRUE(processor->hasEditor());
    EXPECT_EQ(processor->getNumPrograms(), 0);
    EXPECT_EQ(processor->getCurrentProgram(), 0);
    // With no programs, choosing or renaming one has no visible effect: both the renamed index and
    // an index out of range still return empty names.
    processor->setCurrentProgram(3);
    processor->changeProgramName(0, "x");
    EXPECT_TRUE(processor->getProgramName(0).isEmpty());
    EXPECT_TRUE(processor->getProgramName(7).isEmpty());
    EXPECT_FALSE(processor->supportsDoublePrecisionProcessing());

    ASSERT_EQ(processor->getBusCount(true), 1);
    ASSERT_EQ(processor->getBusCount(false), 1);
    EXPECT_EQ(processor->getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor->getChannelLayoutOfBus(true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ(processor->getChannelLayoutOfBus(false, 0), juce::AudioChannelSet::stereo());
}

TEST_F(ProcessorCoreTest, ServesTheResponseCurveItsValues)
{
    // Going through the EqManagerDelegate base reads the values the way the filter does. The
    // distance comes back as the single-precision rounding of the stored value, not as the stored
    // double.
    EqManagerDelegate& values = *processor;
    EXPECT_EQ(values.getDistance(), 27.4320011138916);
    EXPECT_EQ(values.getTemperature(), 14.0);
    EXPECT_EQ(values.getHumidity(), 74.0);
    EXPECT_EQ(values.getWetRatio(), 1.0);

    // A direct store skips storeValue's rounding, so the reading does the rounding: 100.0000001
    // has no float of its own and becomes exactly 100.0.
    processor->distanceParameter.value.store(100.0000001);
    EXPECT_EQ(values.getDistance(), 100.0);
}

TEST_F(ProcessorCoreTest, CreatesAnEditor)
{
    processor->updateCheckDone = true; // the first editor would ask the maker's server; no network here
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getAudioProcessor(), processor.get());
}

TEST_F(ProcessorCoreTest, AcceptsLayoutsWithEqualMainChannelCounts)
{
    using Set = juce::AudioChannelSet;
    // One candidate layout: its input and output buses, and whether the processor should accept
    // it.
    struct Case
    {
        std::vector<Set> inputs;
        std::vector<Set> outputs;
        bool accepted;
    };
    // Equal main channel counts are accepted, including 20 discrete channels and a layout with no
    // buses at all. A count mismatch, or an input with no output, is refused.
    const Case cases[] = {
        { { Set::mono() }, { Set::mono() }, true },
        { { Set::stereo() }, { Set::stereo() }, true },
        { { Set::create5point1() }, { Set::create5point1() }, true },
        { { Set::discreteChannels(20) }, { Set::discreteChannels(20) }, true },
        { { Set::mono() }, { Set::stereo() }, false },
        { { Set::stereo() }, { Set::mono() }, false },
        { {}, {}, true },
        { { Set::stereo() }, {}, false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        for (const auto& set : c.inputs)
            layout.inputBuses.add(set);
        for (const auto& set : c.outputs)
            layout.outputBuses.add(set);
        // Labels a failure with the two main channel counts, which tells the cases apart.
        SCOPED_TRACE(testing::Message() << layout.getMainInputChannels() << " to " << layout.getMainOutputChannels()
                                        << " channels");
        EXPECT_EQ(processor->isBusesLayoutSupported(layout), c.accepted);
    }
}

// The wrapper type is global state that JUCE reads at construction. It is set just before this
// processor is built and reset just after, so later processors in the run are not built as VST.
TEST(ProcessorUnderVstWrapper, AcceptsOnlyMonoAndStereoBusPairs)
{
    TemporaryFolder settings;
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_VST);
    CvZunMusicAudioProcessor processor(juce::File(settings.path.string()));
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ(processor.wrapperType, juce::AudioProcessor::wrapperType_VST);

    using Set = juce::AudioChannelSet;
    auto accepts = [&processor](std::vector<Set> inputs, std::vector<Set> outputs) {
        juce::AudioProcessor::BusesLayout layout;
        for (const auto& set : inputs)
            layout.inputBuses.add(set);
        for (const auto& set : outputs)
            layout.outputBuses.add(set);
        return processor.isBusesLayoutSupported(layout);
    };
    // Under VST only mono-to-mono and stereo-to-stereo pass. Unlike the general case, 5.1 and the
    // empty layout are refused here.
    EXPECT_TRUE(accepts({ Set::mono() }, { Set::mono() }));
    EXPECT_TRUE(accepts({ Set::stereo() }, { Set::stereo() }));
    EXPECT_FALSE(accepts({ Set::create5point1() }, { Set::create5point1() }));
    EXPECT_FALSE(accepts({ Set::mono() }, { Set::stereo() }));
    EXPECT_FALSE(accepts({}, {}));
    EXPECT_FALSE(accepts({ Set::stereo() }, {}));
}

TEST(ProcessorTimer, TouchesAndReleasesEachParameterOnceAbout200MillisecondsAfterConstruction)
{
    TemporaryFolder settings;
    // The time is taken before the constructor runs, so the measured delay includes the
    // construction itself.
    const double constructedAt = juce::Time::getMillisecondCounterHiRes();
    CvZunMusicAudioProcessor processor(juce::File(settings.path.string()));
    EXPECT_EQ(processor.getTimerInterval(), 200);
    ListenerRecorder recorder;
    processor.addListener(&recorder);
    auto* messages = juce::MessageManager::getInstance();

    double firstGestureAt = 0.0;
    // The loop pumps messages in 5 ms slices until the first event arrives, for up to 5 s.
    // firstGestureAt is the end of the slice that delivered it, so it can be up to one slice late.
    for (int waited = 0; waited < 5000 && recorder.events.empty(); waited += 5)
    {
        messages->runDispatchLoopUntil(5);
        firstGestureAt = juce::Time::getMillisecondCounterHiRes();
    }
    messages->runDispatchLoopUntil(500); // any further gestures would show by now
    processor.removeListener(&recorder);

    EXPECT_FALSE(processor.isTimerRunning()) << "it fires once";
    // The lower bound of 150 ms leaves slack under the 200 ms interval. There is no upper bound,
    // because a busy machine can delay the timer.
    EXPECT_GE(firstGestureAt - constructedAt, 150.0);
    // Each of parameters 0, 1 and 2 gets exactly one begin followed by its end, in index order.
    const std::vector<juce::String> expected { "begin 0", "end 0", "begin 1", "end 1", "begin 2", "end 2" };
    EXPECT_EQ(recorder.events, expected);
}

TEST(PluginFilterFactory, CreatesTheProcessor)
{
    TemporaryHome home; // the factory's processor keeps its settings where the user's are
    std::unique_ptr<juce::AudioProcessor> created(createPluginFilter());
    // The dynamic_cast shows that the factory built this class and not just some AudioProcessor.
    ASSERT_NE(dynamic_cast<CvZunMusicAudioProcessor*>(created.get()), nullptr);
    EXPECT_EQ(created->getName(), "ZunMusic");
}
