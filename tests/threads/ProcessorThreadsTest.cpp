// The real processor and editor with every thread a session has running at once: the audio thread
// in processBlock and, while the host bypasses the effect, processBlockBypassed; host threads
// setting parameters by value and by text, with gestures, and saving and restoring the state; the
// message thread running the processor's 200 ms timer and the editor's 100 ms tick and painting,
// and opening and closing editors meanwhile, the first of them with its update check in flight.
// Built in the ThreadSanitizer tree, where any data race fails the run; in other trees it checks
// that the values stay sound under the same load.

#include "processor/CvZunMusicAudioProcessor.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Workers.h"
#include "tests/updatecheck/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int blocksPerBypassSwitch = 16;

double nowMilliseconds()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// The proxy every HTTPS request of this process goes to (the editor's update check), for the life
// of the object. It keeps the check waiting for the rest of the proxy's answer, one header line
// at a time, until let go; then it refuses the tunnel, so the check ends with no update.
class HeldUpdateCheck
{
public:
    HeldUpdateCheck()
    {
        ::setenv("https_proxy", ("http://127.0.0.1:" + std::to_string(proxy.port())).c_str(), 1);
        ::unsetenv("no_proxy");
        ::unsetenv("NO_PROXY");
    }

    ~HeldUpdateCheck()
    {
        letGo();
        ::unsetenv("https_proxy");
    }

    HeldUpdateCheck(const HeldUpdateCheck&) = delete;
    HeldUpdateCheck& operator=(const HeldUpdateCheck&) = delete;

    void hold() { held.store(true); }
    void letGo() { held.store(false); }
    std::size_t checksAsked() const { return proxy.requestLines().size(); }

private:
    static constexpr size_t notEnded = static_cast<size_t>(-1);

    // One header line after another while held; then the end of the head, and the end of the reply.
    std::string nextPiece(size_t index)
    {
        if (held.load())
            return "X-Waiting: " + std::to_string(index) + "\r\n";
        if (endedAt == notEnded)
        {
            endedAt = index;
            return "Content-Length: 0\r\n\r\n";
        }
        endedAt = notEnded; // ready for the next check's request
        return {};
    }

    std::atomic<bool> held { true };
    size_t endedAt = notEnded; // the proxy's own thread only
    LocalHttpServer proxy { LocalHttpServer::StreamedReply(
        "HTTP/1.1 403 Forbidden\r\n", [this](size_t index) { return nextPiece(index); },
        std::chrono::milliseconds(20)) };
};

void expectWithinRange(const ProcessorParameter& record)
{
    const double value = record.value.load();
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_GE(value, record.minValue);
    EXPECT_LE(value, record.maxValue);
}
} // namespace

TEST(ProcessorThreads, AudioParametersStateTimerAndEditorsRunTogether)
{
    TemporaryFolder settings;
    HeldUpdateCheck updateCheck;
    const auto deadline = nowMilliseconds() + Workers::runSeconds() * 1000.0;
    int sessions = 0;

    // A fresh processor each second or two, so the 200 ms timer fires and an update check starts
    // while the others run.
    while (sessions == 0 || nowMilliseconds() < deadline)
    {
        ++sessions;
        CvZunMusicAudioProcessor processor(juce::File(settings.path.string()));
        processor.setPlayConfigDetails(2, 2, sampleRate, blockSize);
        processor.prepareToPlay(sampleRate, blockSize);

        HostParameter* parameters[] = { processor.hostDistance, processor.hostDistanceAtt, processor.hostGain };
        std::atomic<bool> outputFinite { true };
        Workers workers;

        workers.add([&, block = 0](std::mt19937& random) mutable { // the audio thread
            juce::AudioBuffer<float> buffer(2, blockSize);
            std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample(c, i, noise(random));
            juce::MidiBuffer midi;
            {
                const juce::ScopedLock lock(processor.getCallbackLock());
                if ((block++ / blocksPerBypassSwitch) % 2 == 1) // the host's bypass, switched now and then
                    processor.processBlockBypassed(buffer, midi);
                else
                    processor.processBlock(buffer, midi);
            }
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    if (!std::isfinite(buffer.getSample(c, i)))
                        outputFinite.store(false);
        });
        workers.add([&](std::mt19937& random) { // automation by value, some of it touched
            std::uniform_real_distribution<float> value(0.0f, 1.0f);
            auto* parameter = parameters[random() % 3];
            const float normalised = value(random);
            const bool touched = random() % 4 == 0;
            if (touched)
                parameter->beginChangeGesture();
            parameter->setValue(normalised);
            parameter->sendValueChangedMessageToListeners(normalised);
            if (touched)
                parameter->endChangeGesture();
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

        // The message thread: timers, the editors' ticks and painting, and editors opened and
        // closed as a user opens and closes the plug-in's window. The first starts the update
        // check, which is held until just before that editor closes and so still running then.
        std::mt19937 random(static_cast<std::mt19937::result_type>(sessions));
        std::uniform_int_distribution<int> openMilliseconds(0, 150);
        const auto sessionEnd = nowMilliseconds() + 1500.0;
        updateCheck.hold();
        for (int opened = 0; opened < 3 || nowMilliseconds() < sessionEnd; ++opened)
        {
            const bool first = opened == 0;
            std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
            ASSERT_NE(editor, nullptr);
            const auto closeAt = nowMilliseconds() + (first ? 500.0 : openMilliseconds(random));
            do
            {
                juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
                (void)editor->createComponentSnapshot(editor->getLocalBounds());
            } while (nowMilliseconds() < closeAt);
            if (first)
                updateCheck.letGo();
            editor.reset(); // the first waits for its check here
        }

        workers.stop();
        EXPECT_TRUE(outputFinite.load());
        EXPECT_EQ(updateCheck.checksAsked(), static_cast<std::size_t>(sessions)) << "one check per processor";
        EXPECT_TRUE(processor.updateCheckDone.load()) << "the first editor waited for its check";
        EXPECT_FALSE(processor.updateAvailable.load());
        for (std::size_t worker = 0; worker < workers.size(); ++worker)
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

        // What the restore announced reaches no editor: none is open.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }
}
