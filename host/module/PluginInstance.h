#pragma once

#include "AlgorithmContext.h"
#include "PluginModule.h"
#include "SavedChunk.h"
#include "component/InstanceHost.h"

#include <AAX_IACFEffectParameters.h>

#include <memory>
#include <string>
#include <vector>

struct InstanceOptions
{
    int numChannels = 2;
    double sampleRate = 48000.0;
    bool offline = false;   // run as an AudioSuite (offline) instance
    int32_t stemFormat = 0; // the channel format of input and output; 0: any with numChannels channels
};

// One effect instance as the host runs it: created with the effect's registered creation
// function, initialised with the host's services for it, fed blocks through the component's
// process procedure with a context record of its own. The host calls it from one thread; the
// instance may report to the host's services from its own threads as well.
class PluginInstance
{
public:
    // Picks the first component whose input and output both have numChannels channels (and the
    // stem format asked for, if any). Throws
    // HostError when there is none or when the effect cannot be created or initialised.
    PluginInstance(PluginModule& module, const InstanceOptions& options);
    ~PluginInstance();

    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    const std::vector<std::string>& parameterIDs() const noexcept { return parameters; }

    // Throws HostError naming the known identifiers when id is not one of them.
    void requireParameter(const std::string& id) const;

    double normalizedValue(const std::string& id) const;
    std::string valueText(const std::string& id) const;

    // Sets a value as the host's own controls do: the effect turns it into a change request, which
    // the host then applies.
    void setNormalized(const std::string& id, double value);

    // The normalised value the effect reads from a text, limited to 0..1 (with a notice on stderr
    // when the text lies beyond that). A parameter of a few steps (bypass) takes the texts the
    // effect shows for them, or the step's number. Throws HostError, naming what the parameter
    // takes, for a text the effect cannot read. Finding that out may set the parameter for a moment.
    double normalizedFromText(const std::string& id, const std::string& text);

    // The effect's text for a normalised value, with its unit.
    std::string textOf(const std::string& id, double normalised) const;

    // Applies the set-value requests the effect has posted since the last call.
    void applyHostRequests();

    // Processes one block at the given position of the timeline (the host's transport): beginBlock,
    // then processCall.
    void process(const float* const* inputs, float* const* outputs, int numFrames, int64_t position);

    // What the host does before a block: moves its transport to the position, applies the effect's
    // requests and lets it post its coefficients (the bypass among them).
    void beginBlock(int64_t position);

    // The effect's process procedure alone, the call a host's audio thread makes.
    void processCall(const float* const* inputs, float* const* outputs, int numFrames) noexcept;

    // The effect's idle call; the host makes it regularly while the instance lives.
    void idle();

    std::vector<SavedChunk> saveChunks() const;
    void loadChunks(const std::vector<SavedChunk>& chunks);

    int numInputs() const noexcept { return inputChannels; }
    int numOutputs() const noexcept { return outputChannels; }
    AAX_CPropertyValue plugInID() const noexcept { return typeID; }
    bool offline() const noexcept { return isOffline; } // an offline (AudioSuite) instance

    PluginModule& module() noexcept { return owner; }
    AAX_IACFEffectParameters& effect() noexcept { return *effectParameters.get(); }
    HostAutomationDelegate& automation() noexcept { return instanceHost->automation(); }
    HostController& controller() noexcept { return instanceHost->controller(); }
    IACFUnknown* hostUnknown() noexcept { return instanceHost.get(); }

private:
    void check(AAX_Result result, const std::string& what) const;
    double stepFromText(const std::string& id, const std::string& text, int32_t steps) const;
    double continuousFromText(const std::string& id, const std::string& text);
    void shutDown() noexcept;

    PluginModule& owner;
    const ProcessProcDescription* procedure = nullptr;
    int inputChannels = 0, outputChannels = 0;
    AAX_CPropertyValue typeID = 0;
    std::unique_ptr<AlgorithmContext> context;
    ComponentRef<InstanceHost> instanceHost;
    ComponentRef<AAX_IACFEffectParameters> effectParameters;
    std::vector<std::string> parameters;
    bool isOffline = false;
    bool initialised = false;
};
