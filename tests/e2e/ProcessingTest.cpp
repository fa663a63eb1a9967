#include "ModuleTest.h"
#include "audio/MemoryAudioSource.h"
#include "commands/HostVerbs.h"
#include "module/Renderer.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;
constexpr std::size_t changeAt = 24000;  // an output sample inside a block
constexpr std::size_t rampLength = 4800; // 100 ms

// Keeps the first channel of what a render gives.
class FirstChannel : public AudioSink
{
public:
    void write(const float* const* channels, std::size_t frames) override
    {
        samples.insert(samples.end(), channels[0], channels[0] + frames);
    }

    std::vector<float> samples;
};

// The left channel of a steady level through the effect, with the gain lowered at changeAt.
std::vector<float> renderGainStep(PluginInstance& instance)
{
    const auto input = Signals::constant(2, rate, 48000, 0.5f);
    MemoryAudioSource source(input);
    FirstChannel left;
    Renderer::Options options;
    options.blockSize = block;
    options.scheduled = { { changeAt, "G", 0.3 } };
    Renderer::render(instance, source, left, options);
    return left.samples;
}

// Where the level stands between the level before the step (0) and after it (1), at output sample `at`.
double progress(const std::vector<float>& out, std::size_t at)
{
    // Away from the end, where the filter already hears the silence after the input.
    const double before = out[changeAt - 1000], after = out[out.size() - 1000];
    return (out[at] - before) / (after - before);
}
} // namespace

TEST_F(ModuleTest, ParameterChangesRampOverOneHundredMilliseconds)
{
    PluginModule module(bundle());
    PluginInstance instance(module, { 2, rate, false });
    const auto out = renderGainStep(instance);

    EXPECT_NEAR(progress(out, changeAt - 1), 0.0, 1e-6) << "the output keeps the old value up to the change";
    EXPECT_GT(progress(out, changeAt), 1e-6) << "and moves from the change's own sample";
    EXPECT_NEAR(progress(out, changeAt + rampLength / 2), 0.5, 0.02) << "a straight ramp is half way after 50 ms";
    EXPECT_LT(progress(out, changeAt + rampLength - block), 0.95);
    EXPECT_NEAR(progress(out, changeAt + rampLength + block), 1.0, 1e-6);

    for (auto at = changeAt + 1; at < changeAt + rampLength; ++at)
        ASSERT_LE(out[at], out[at - 1]) << "the level falls steadily, at sample " << at;
}

TEST_F(ModuleTest, OfflineInstanceSnapsToNewValuesFrom501MillisecondsAfterPreparation)
{
    PluginModule module(bundle());

    // Within its first 501 ms an offline instance still ramps. The render takes milliseconds; a
    // machine stalled for half a second makes a try late, and a late try proves nothing, so the
    // instance is made again until one try ends in time. Tries are not counted against the clock:
    // on a machine that never manages one in 20 the check fails rather than passing unchecked.
    // An offline instance gets its values in a block of one sample that ends a sample after the
    // change's own: ramped, the change moves the output from the sample after it.
    bool checkedInTime = false;
    for (int attempt = 0; attempt < 20 && !checkedInTime; ++attempt)
    {
        const auto created = std::chrono::steady_clock::now();
        PluginInstance fresh(module, { 2, rate, true });
        const auto out = renderGainStep(fresh);

        if (std::chrono::steady_clock::now() - created < std::chrono::milliseconds(501))
        {
            checkedInTime = true;
            EXPECT_NEAR(progress(out, changeAt), 0.0, 1e-6);
            EXPECT_GT(progress(out, changeAt + 1), 1e-6);
            EXPECT_NEAR(progress(out, changeAt + rampLength / 2), 0.5, 0.02);
        }
    }
    EXPECT_TRUE(checkedInTime) << "no instance was rendered within 501 ms of being made";

    PluginInstance offline(module, { 2, rate, true });
    PluginInstance realtime(module, { 2, rate, false });
    HostVerbs::pump(offline, nullptr, nullptr, std::chrono::milliseconds(600));

    // Taken at once, from the start of that block: a sample before the change's own.
    const auto snapped = renderGainStep(offline);
    EXPECT_NEAR(progress(snapped, changeAt - 2), 0.0, 1e-6);
    EXPECT_NEAR(progress(snapped, changeAt - 1), 1.0, 1e-6) << "the block that brings the value already has it";

    const auto ramped = renderGainStep(realtime);
    EXPECT_NEAR(progress(ramped, changeAt + rampLength / 2), 0.5, 0.02) << "a real-time instance never jumps";
}

TEST_F(ModuleTest, TheEffectsFirstGesturesReachTheHostsAutomation)
{
    using Kind = AutomationEvent::Kind;
    PluginModule module(bundle());
    PluginInstance instance(module, {});

    const auto gestures = [&instance] {
        std::vector<AutomationEvent> result;

        for (const auto& event : instance.automation().events())
            if (event.kind == Kind::touch || event.kind == Kind::release)
                result.push_back(event);

        return result;
    };

    // The effect's timer fires 200 ms after it is made; a busy machine may deliver it later. Once
    // it has, a while longer shows whether it fires again.
    for (int wait = 0; wait < 100 && gestures().size() < 6; ++wait)
        HostVerbs::pump(instance, nullptr, nullptr, std::chrono::milliseconds(100));

    HostVerbs::pump(instance, nullptr, nullptr, std::chrono::milliseconds(400));

    EXPECT_THAT(gestures(),
                testing::ElementsAre(AutomationEvent { Kind::touch, "D" }, AutomationEvent { Kind::release, "D" },
                                     AutomationEvent { Kind::touch, "DA" }, AutomationEvent { Kind::release, "DA" },
                                     AutomationEvent { Kind::touch, "G" }, AutomationEvent { Kind::release, "G" }));
}

TEST_F(ModuleTest, HostAppliesTheEffectsSetValueRequestsBack)
{
    using Kind = AutomationEvent::Kind;
    PluginModule module(bundle());
    PluginInstance instance(module, {});
    EXPECT_THAT(instance.parameterIDs(), testing::ElementsAre("D", "DA", "G", "MasterBypassID"));

    const auto before = instance.automation().events().size();
    instance.setNormalized("D", 0.25);
    const auto events = instance.automation().events();

    // The request goes out as touch, set-value request and release; applied by the host, the
    // parameter then reports its new current value.
    EXPECT_THAT(std::vector<AutomationEvent>(events.begin() + static_cast<std::ptrdiff_t>(before), events.end()),
                testing::ElementsAre(
                    AutomationEvent { Kind::touch, "D" }, AutomationEvent { Kind::setValueRequest, "D", 0.25 },
                    AutomationEvent { Kind::release, "D" }, AutomationEvent { Kind::currentValue, "D", 0.25 }));
    EXPECT_EQ(instance.normalizedValue("D"), 0.25);
}

TEST_F(ModuleTest, ChunksRoundTripAndTheStateChunkReannouncesTheValues)
{
    using Kind = AutomationEvent::Kind;
    PluginModule module(bundle());
    const std::pair<const char*, double> values[] = { { "D", 0.3 }, { "DA", 0.8 }, { "G", 0.4 } };
    std::vector<SavedChunk> chunks;

    {
        PluginInstance source(module, {});

        for (const auto& [id, value] : values)
            source.setNormalized(id, value);

        chunks = source.saveChunks();
    }

    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].id, AAX_FourCC("elck"));
    EXPECT_EQ(chunks[0].name, "Complete Controls State");
    EXPECT_EQ(chunks[0].data.size(), 44u) << "three double entries after the header";
    EXPECT_EQ(chunks[1].id, AAX_FourCC("juce"));
    ASSERT_GE(chunks[1].data.size(), 9u);
    EXPECT_THAT(std::vector<uint8_t>(chunks[1].data.begin(), chunks[1].data.begin() + 4),
                testing::ElementsAre(0x56, 0x43, 0x32, 0x21));

    for (const auto& chunk : chunks)
    {
        SCOPED_TRACE(chunk.name);
        PluginInstance restored(module, {});
        const auto before = restored.automation().events().size();
        restored.loadChunks({ chunk });

        for (const auto& [id, value] : values)
            EXPECT_FLOAT_EQ(restored.normalizedValue(id), value) << id;

        if (chunk.id != AAX_FourCC("juce"))
            continue;

        // The processor sets distance, gain and distance attenuation as it reads them, then the
        // wrapper announces every value but the bypass again, in parameter order.
        std::vector<std::string> announced;
        const auto events = restored.automation().events();

        for (auto event = events.begin() + static_cast<std::ptrdiff_t>(before); event != events.end(); ++event)
            if (event->kind == Kind::setValueRequest)
                announced.push_back(event->parameterID);

        EXPECT_THAT(announced, testing::ElementsAre("D", "G", "DA", "D", "DA", "G"));
    }
}

TEST_F(ModuleTest, ModuleCanUnloadOnceEveryInstanceIsReleased)
{
    PluginModule module(bundle());
    EXPECT_EQ(module.activeObjects(), 0);

    {
        PluginInstance first(module, {});
        PluginInstance second(module, { 1, 44100.0, true });
        EXPECT_EQ(module.activeObjects(), 2);
    }

    EXPECT_EQ(module.activeObjects(), 0);
}

TEST_F(ModuleTest, ModuleThatStillHoldsObjectsStaysLoaded)
{
    AAX_IACFEffectParameters* kept = nullptr;

    {
        PluginModule module(bundle());
        PluginInstance instance(module, {});
        kept = &instance.effect();
        kept->AddRef();
    }

    // Releasing the last reference runs the module's destructors, which must still be there.
    EXPECT_EQ(kept->Release(), 0u);
}
