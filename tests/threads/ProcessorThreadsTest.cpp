// The real processor and editor with every thread a session has running at once: the audio thread
// in processBlock, host threads setting parameters by value and by text and saving and restoring
// the state, and the message thread running the processor's 200 ms timer and the editor's 100 ms
// tick and painting. Built in the ThreadSanitizer tree, where any data race fails the run; in
// other trees it checks that the values stay sound under the same load.

#include "processor/CvZunMusicAudioProcessor.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// How long the threads run together, in seconds: ZUN_THREADS_SECONDS, else a few seconds.
double runSeconds()
{
    if (const char* text = std::getenv("ZUN_THREADS_SECONDS"))
        return std::max(0.5, std::atof(text));
    return 3.0;
}

// Threads that loop on their work until told to stop, counting their rounds.
class Workers
{
public:
    ~Workers() { stop(); }

    void add(std::function<void(std::mt19937&)> work)
    {
        const auto seed = static_cast<std::mt19937::result_type>(threads.size() + 1);
        rounds.push_back(std::make_unique<std::atomic<long>>(0));
        auto* counter = rounds.back().get();
        threads.emplace_back([this, work, seed, counter] {
            std::mt19937 random(seed);
            while (!stopping.load())
            {
                work(random);
                counter->fetch_add(1);
            }
        });
    }

    void stop()
    {
        stopping.store(true);
        for (auto& thread : threads)
            if (thread.joinable())
                thread.join();
    }

    long roundsOf(std::size_t worker) const { return rounds[worker]->load(); }

private:
    std::atomic<bool> stopping { false };
    std::vector<std::thread> threads;
    std::vector<std::unique_ptr<std::atomic<long>>> rounds;
};

void expectWithinRange(const ProcessorParameter& record)
{
    const double value = record.value.load();
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_GE(value, record.minValue);
    EXPECT_LE(value, record.maxValue);
}
} // namespace

TEST(ProcessorThreads, AudioParametersStateTimerAndEditorRunTogether)
{
    TemporaryFolder settings;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + runSeconds() * 1000.0;
    int sessions = 0;

    // A fresh processor each second or so, so the 200 ms timer fires while the others run.
    while (sessions == 0 || juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        ++sessions;
        CvZunMusicAudioProcessor processor(juce::File(settings.path.string()));
        processor.updateCheckDone = true; // the editor would ask the maker's server; no network here
        processor.setPlayConfigDetails(2, 2, sampleRate, blockSize);
        processor.prepareToPlay(sampleRate, blockSize);
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        ASSERT_NE(editor, nullptr);

        HostParameter* parameters[] = { processor.hostDistance, processor.hostDistanceAtt, processor.hostGain };
        std::atomic<bool> outputFinite { true };
        Workers workers;

        workers.add([&](std::mt19937& random) { // the audio thread
            juce::AudioBuffer<float> buffer(2, blockSize);
            std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample(c, i, noise(random));
            juce::MidiBuffer midi;
            const juce::ScopedLock lock(processor.getCallbackLock());
            processor.processBlock(buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    if (!std::isfinite(buffer.getSample(c, i)))
                        outputFinite.store(false);
        });
        workers.add([&](std::mt19937& random) { // automation by value
            std::uniform_real_distribution<float> value(0.0f, 1.0f);
            auto* parameter = parameters[random() % 3];
            const float normalised = value(random);
            parameter->setValue(normalised);
            parameter->sendValueChangedMessageToListeners(normalised);
            (void)parameter->getCurrentValueAsText();
        });
        workers.add([&](std::mt19937& random) { // a host's text field
            static const char* const texts[] = { "90 ft", "12.5 m", "3 dB", "-6 dB", "-inf", "0.5", "200" };
            auto* parameter = parameters[random() % 3];
            const float normalised = parameter->getValueForText(texts[random() % std::size(texts)]);
            parameter->setValue(normalised);
            parameter->sendValueChangedMessageToListeners(normalised);
            (void)parameter->getText(normalised, 32);
        });
        workers.add([&](std::mt19937&) { // the host saves and restores the state
            juce::MemoryBlock state;
            processor.getStateInformation(state);
            processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        });

        // The message thread: timers, the editor's tick and its painting.
        const auto sessionEnd = juce::Time::getMillisecondCounterHiRes() + 1000.0;
        while (juce::Time::getMillisecondCounterHiRes() < sessionEnd)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
            (void)editor->createComponentSnapshot(editor->getLocalBounds());
        }

        workers.stop();
        EXPECT_TRUE(outputFinite.load());
        for (std::size_t worker = 0; worker < 4; ++worker)
            EXPECT_GT(workers.roundsOf(worker), 0) << "worker " << worker << " never ran";
        for (const auto* record :
             { &processor.distanceParameter, &processor.distanceAttParameter, &processor.gainParameter })
            expectWithinRange(*record);

        // Once the threads are quiet, the last state restores what it recorded. The values pass
        // through the host parameters' single-precision normalised values on the way back in,
        // so each may move by a rounding step.
        const ProcessorParameter* records[] = { &processor.distanceParameter, &processor.distanceAttParameter,
                                                &processor.gainParameter };
        double before[3];
        for (int i = 0; i < 3; ++i)
            before[i] = records[i]->value.load();
        juce::MemoryBlock saved;
        processor.getStateInformation(saved);
        processor.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(records[i]->value.load(), before[i], 1e-5 * std::max(1.0, before[i])) << "record " << i;

        editor.reset();
    }
}
