// Every check of the parameters and the effect-parameters object reports to the host the source, line and
// expression hosts know it by, with flags 1, and the code goes on past it. These tests also run over the
// library built with the address and undefined-behaviour sanitizers.
#include "HostServicesFixture.h"
#include "TestEffect.h"

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// The controls chunk identifier, the one chunk the saving and comparing cases ask for.
constexpr AAX_CTypeID kControls = AAX_FourCC("elck");
// The source names as the reports must carry them; each case below expects one of these two, with
// its line and expression.
constexpr const char* kParameterSource = "AAX_SDK/Interfaces/AAX_CParameter";
constexpr const char* kEffectSource = "AAX_SDK/Libs/AAXLibrary/source/AAX_CEffectParameters";

// A derived effect that gets its bookkeeping wrong: it counts more parameters than it holds, or keeps
// identifiers it does not have out of the controls chunk.
class MiscountingEffect : public TestEffect
{
public:
    // Filters the extra identifiers before the base's own initialisation runs, so the filtering is
    // already in place when that runs.
    AAX_Result EffectInit() override
    {
        for (const std::string& identifier : alsoFiltered)
            FilterParameterIDOnSave(identifier.c_str());
        return TestEffect::EffectInit();
    }

    // Reports the real count plus countedButMissing; an index in that extra range finds no
    // parameter, which is what the saving and comparing cases trip over.
    AAX_Result GetNumberOfParameters(int32_t* count) const override
    {
        TestEffect::GetNumberOfParameters(count);
        *count += countedButMissing;
        return AAX_SUCCESS;
    }

    int32_t countedButMissing = 0;
    std::vector<std::string> alsoFiltered;
};

// Initialises a MiscountingEffect over the host, hands it to use, and releases it.
void WithEffect(TestHost& env, int32_t countedButMissing, std::vector<std::string> alsoFiltered,
                const std::function<void(MiscountingEffect&)>& use)
{
    // Set up as the host would: queried for its interface, given its faults before Initialize so
    // that EffectInit sees them, then uninitialised before it is released.
    auto* effect = new MiscountingEffect;
    void* reference = nullptr;
    effect->QueryInterface(IID_IAAXEffectParametersV4, &reference);
    effect->countedButMissing = countedButMissing;
    effect->alsoFiltered = std::move(alsoFiltered);
    EXPECT_EQ(effect->Initialize(&env.host), AAX_SUCCESS);
    use(*effect);
    effect->Uninitialize();
    effect->Release();
}

AAX_CParameter<float> NewParameter(const char* identifier)
{
    return {identifier, "Distance", 0.25f, AAX_CLinearTaperDelegate<float, 0>(), AAX_CNumberDisplayDelegate<float, 3>(),
            true};
}

using AssertionReports = HostServicesFixture;

TEST_F(AssertionReports, NameTheKnownSourceAndLine)
{
    struct Case
    {
        const char* name;
        std::function<void(TestHost&)> trigger;
        const char* source;
        int32_t line;
        const char* expression;
    };
    const Case cases[] =
        {
            {"an identifier of 32 bytes",
             [](TestHost&) {
        // 32 bytes are one too many: the identifier is cut to its first 31 and the length check
        // reports once.
        const auto parameter = NewParameter(std::string(32, 'p').c_str());
        EXPECT_EQ(std::string(parameter.Identifier()), std::string(31, 'p'));
             },
             kParameterSource, 191, "len < eParemeterDefaultMaxIdentifierSize"},
            {"a value record with an identifier of 40 bytes",
             [](TestHost&) {
        // A value record cuts its identifier the same way, at the same check.
        const AAX_CParameterValue<float> value(std::string(40, 'v').c_str(), 0.5f);
        EXPECT_EQ(std::string(value.Identifier()), std::string(31, 'v'));
             },
             kParameterSource, 191, "len < eParemeterDefaultMaxIdentifierSize"},
               {"zero steps",
                [](TestHost&) {
        // A step count of zero is refused, and the parameter keeps 128 steps.
        auto parameter = NewParameter("D");
        parameter.SetNumberOfSteps(0);
        EXPECT_EQ(parameter.GetNumberOfSteps(), 128u);
                },
                kParameterSource, 831, "0 < numSteps"},
        {"more identifiers filtered than parameters",
         [](TestHost& testHost) {
        // Four filtered identifiers, one of which the effect does not hold, are more than its
        // parameters leave for the chunk, and they trip the check that the chunked count is not
        // negative.
        WithEffect(testHost, 0, {"D", "DA", "G", "X"}, [](MiscountingEffect&) {});
         },
         kEffectSource, 125, "mNumChunkedParameters >= 0"},
        {"a counted parameter missing while saving",
         [](TestHost& testHost) {
        WithEffect(testHost, 1, {}, [](MiscountingEffect& effect) {
            // With one parameter counted but missing, saving still succeeds at the default 44
            // bytes: the missing index is reported and left out.
            uint32_t size = 0;
            EXPECT_EQ(effect.GetChunkSize(kControls, &size), AAX_SUCCESS);
            EXPECT_EQ(size, 44u) << "the missing one is skipped";
        });
         },
         kEffectSource, 812, "NULL != parameter"},
        {"a counted parameter missing while comparing",
         [](TestHost& testHost) {
        WithEffect(testHost, 1, {}, [&testHost](MiscountingEffect& effect) {
            uint32_t size = 0;
            effect.GetChunkSize(kControls, &size);
            // Saves first so there is a chunk to compare against; the buffer is the header plus
            // the size just asked for.
            std::vector<unsigned char> storage(kAAX_PlugInChunkHeaderSize + size);
            auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(storage.data());
            chunk->fChunkID = kControls;
            ASSERT_EQ(effect.GetChunk(kControls, chunk), AAX_SUCCESS);
            testHost.hostServices.assertions.clear(); // saving reported its own
            AAX_CBoolean equal = 0;
            // The comparison also skips the missing index, so the chunk just saved still compares
            // equal.
            EXPECT_EQ(effect.CompareActiveChunk(chunk, &equal), AAX_SUCCESS);
            EXPECT_EQ(equal, 1) << "the missing one is skipped";
        });
         },
         kEffectSource, 664, "NULL != parameter"},
        };
    // Each case starts from an empty report list and must leave exactly one report; the ASSERT
    // stops the test before Assertions()[0] is read from an empty list.
    for (const Case& c : cases)
    {
        env.hostServices.assertions.clear();
        c.trigger(env);
        ASSERT_EQ(Assertions().size(), 1u) << c.name;
        EXPECT_EQ(Assertions()[0].file, c.source) << c.name;
        EXPECT_EQ(Assertions()[0].line, c.line) << c.name;
        EXPECT_EQ(Assertions()[0].note, c.expression) << c.name;
        // Flags must be 1 on every report, and reaching the next case shows the code went on after
        // each check.
        EXPECT_EQ(Assertions()[0].flags, 1) << c.name;
    }
}
} // namespace
