// The built module with the threads a host runs at once, through the host's own instance and
// editor: the engine thread applying the host's parameter updates, generating coefficients (the
// bypass among them) and making the process call, now and then with a block longer than any
// before (the wrapper prepares the processor again, on that thread); a host thread asking for
// parameter changes and switching the bypass; a host thread saving and restoring both chunks; and
// the user-interface thread making the idle calls, opening and closing the editor's window and
// creating and destroying other instances meanwhile. Run in the ThreadSanitizer tree too, where
// any data race fails the run.
#include "ModuleTest.h"
#include "commands/HostVerbs.h"
#include "module/PluginEditor.h"
#include "tests/support/Workers.h"
#include "window/X11Window.h"

#include <AAX_Enums.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int blockSize = 256;
// Every this many blocks the engine makes one a sample longer than any before, from just past the
// longest the wrapper prepares the processor for when it initialises.
constexpr int longerBlockEvery = 8;
constexpr int initialMaximumBlock = 1 << AAX_eAudioBufferLength_Max;

class ModuleThreads : public ModuleTest
{};
} // namespace

TEST_F(ModuleThreads, EngineAutomationChunksEditorsAndOtherInstancesRunTogether)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display (the test command runs the tests under Xvfb)";

    PluginModule module(bundle());

    {
        PluginInstance instance(module, {});
        std::atomic<bool> outputFinite { true };
        int longestBlock = initialMaximumBlock; // the engine's; read once it has stopped
        Workers workers;

        workers.add([&, position = int64_t { 0 }, round = 0](std::mt19937& random) mutable { // the engine
            const int length = ++round % longerBlockEvery == 0 ? ++longestBlock : blockSize;
            std::vector<float> left(static_cast<std::size_t>(length)), right(left.size());
            std::vector<float> outLeft(left.size()), outRight(left.size());
            const float* inputs[] = { left.data(), right.data() };
            float* outputs[] = { outLeft.data(), outRight.data() };

            std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
            for (std::size_t i = 0; i < left.size(); ++i)
            {
                left[i] = noise(random);
                right[i] = noise(random);
            }
            instance.process(inputs, outputs, length, position);
            position += length;
            for (std::size_t i = 0; i < left.size(); ++i)
                if (!std::isfinite(outLeft[i]) || !std::isfinite(outRight[i]))
                    outputFinite.store(false);
        });
        workers.add([&, round = 0](std::mt19937& random) mutable { // automation and the bypass
            static const std::array<const char*, 3> parameters { "D", "DA", "G" };
            std::uniform_real_distribution<double> value(0.0, 1.0);
            // Requests only: the engine thread applies them, as a host applies its updates on one thread.
            if (++round % 16 == 0)
                instance.effect().SetParameterNormalizedValue("MasterBypassID", (round / 16) % 2);
            else
                instance.effect().SetParameterNormalizedValue(parameters[random() % parameters.size()], value(random));
        });
        workers.add([&](std::mt19937&) { // the host saves and restores the instance
            instance.loadChunks(instance.saveChunks());
        });

        // The user-interface thread: idle calls, the editor's window opened and closed, and other
        // instances created and destroyed.
        X11Window window(1, 1, "threads test");
        std::mt19937 random(1);
        std::uniform_int_distribution<int> openMilliseconds(0, 150);
        const auto deadline = std::chrono::steady_clock::now()
                            + std::chrono::milliseconds(static_cast<int>(Workers::runSeconds() * 1000.0));

        for (int opened = 0; opened < 3 || std::chrono::steady_clock::now() < deadline; ++opened)
        {
            PluginEditor editor(instance);
            const auto [width, height] = editor.viewSize();
            window.resize(width, height);
            editor.attach(window);
            HostVerbs::pump(instance, &editor, &window, std::chrono::milliseconds(openMilliseconds(random)));
            editor.detach();
            HostVerbs::pump(instance, &editor, &window, std::chrono::milliseconds(10));
            PluginInstance other(module, {});
        }

        workers.stop();
        EXPECT_TRUE(outputFinite.load());
        for (std::size_t worker = 0; worker < workers.size(); ++worker)
            EXPECT_GT(workers.roundsOf(worker), 0) << "worker " << worker << " never ran";
        EXPECT_GT(longestBlock, initialMaximumBlock) << "no block was longer than the first prepare's";

        instance.applyHostRequests();
        for (const auto& id : instance.parameterIDs())
        {
            const double value = instance.normalizedValue(id);
            EXPECT_TRUE(value >= 0.0 && value <= 1.0) << id << " " << value;
        }
    }

    EXPECT_EQ(module.activeObjects(), 0);
}
