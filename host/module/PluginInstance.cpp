/*
 * Runs one effect instance through its AAX interfaces. The constructor picks the first native or
 * offline process procedure that fits the requested channel count and stem format, builds its
 * context record and instance host, creates and initialises the effect-parameters object, and
 * lists its parameter IDs. Later calls read and set parameters by ID, turning typed text into
 * normalised values with the effect's own readers. process runs a block through beginBlock and
 * processCall, and saveChunks and loadChunks move state as chunk records. applyHostRequests
 * forwards the values the effect asked the host to set, and each failed effect call becomes a
 * HostError naming the action.
 */
#include "PluginInstance.h"

#include "HostError.h"
#include "ModuleProcedures.h"
#include "TextList.h"
#include "component/HostString.h"

#include <AAX_Errors.h>
#include <AAX_IEffectParameters.h>
#include <AAX_UIDs.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
AAX_CPropertyValue propertyOr(const ProcessProcDescription& procedure, AAX_EProperty property,
                              AAX_CPropertyValue fallback)
{
    const auto* value = procedure.properties.find(property);
    return value != nullptr ? *value : fallback;
}

// Gives -1 when the procedure has no such stem format; offeredChannelCounts drops counts below 1.
int channelsOf(const ProcessProcDescription& procedure, AAX_EProperty property)
{
    const auto* format = procedure.properties.find(property);
    return format != nullptr ? AAX_STEM_FORMAT_CHANNEL_COUNT(*format) : -1;
}

// The chunk record's header as the host fills it in for the instance.
void fillChunkHeader(AAX_SPlugInChunk& chunk, const ProcessProcDescription& procedure, AAX_CPropertyValue typeID,
                     AAX_CTypeID id, std::size_t size)
{
    // fSize holds only the data size, without the header; the plug-in ID is the native or
    // AudioSuite ID the instance was built for, and a missing manufacturer or product ID becomes
    // 0.
    chunk.fSize = static_cast<int32_t>(size);
    chunk.fManufacturerID = static_cast<AAX_CTypeID>(propertyOr(procedure, AAX_eProperty_ManufacturerID, 0));
    chunk.fProductID = static_cast<AAX_CTypeID>(propertyOr(procedure, AAX_eProperty_ProductID, 0));
    chunk.fPlugInID = static_cast<AAX_CTypeID>(typeID);
    chunk.fChunkID = id;
}

// Room for a chunk record with size bytes of data, suitably aligned and zeroed.
std::vector<std::max_align_t> chunkRecord(std::size_t size)
{
    // Integer division plus one unit always rounds up, sometimes with a spare unit: with 16-byte
    // units, 48 bytes of header and data give 4 units (64 bytes), and so do 50 bytes. The vector
    // value-initialises, so the record starts zeroed.
    return std::vector<std::max_align_t>((kAAX_PlugInChunkHeaderSize + size) / sizeof(std::max_align_t) + 1);
}

// Whether this host can run the procedure, natively or offline, with as many outputs as inputs.
bool runs(const ProcessProcDescription& procedure, bool offline)
{
    // The plug-in ID checked here is the one the constructor later keeps as typeID.
    return procedure.native && procedure.process != nullptr
        && channelsOf(procedure, AAX_eProperty_InputStemFormat) == channelsOf(procedure, AAX_eProperty_OutputStemFormat)
        && procedure.properties.find(offline ? AAX_eProperty_PlugInID_AudioSuite : AAX_eProperty_PlugInID_Native)
               != nullptr;
}

// The first procedure this host runs, in the order of the description, that takes and gives
// numChannels (in the given stem format, unless it is 0).
const ProcessProcDescription* findProcedure(const EffectDescription& effect, int numChannels, bool offline,
                                            int32_t stemFormat)
{
    const auto inFormat = [stemFormat](const ProcessProcDescription& procedure, AAX_EProperty property) {
        // A stemFormat of 0 accepts any format; otherwise the input and output formats must both
        // equal it.
        return stemFormat == 0 || propertyOr(procedure, property, 0) == stemFormat;
    };

    // Only the input count is compared with numChannels, since runs already requires the output
    // count to be equal to it.
    for (const auto& component : effect.components)
        for (const auto& procedure : component.processProcs)
            if (runs(procedure, offline) && channelsOf(procedure, AAX_eProperty_InputStemFormat) == numChannels
                && inFormat(procedure, AAX_eProperty_InputStemFormat)
                && inFormat(procedure, AAX_eProperty_OutputStemFormat))
                return &procedure;

    return nullptr;
}

// The channel counts of every procedure this host runs: "1-16, 25, 36, 49 or 64".
std::string offeredChannelCounts(const EffectDescription& effect, bool offline)
{
    std::vector<int> counts;

    for (const auto& component : effect.components)
        for (const auto& procedure : component.processProcs)
            if (const int count = channelsOf(procedure, AAX_eProperty_InputStemFormat);
                count > 0 && runs(procedure, offline))
                counts.push_back(count);

    return TextList::numbers(counts);
}

const ComponentDescription& componentOf(const EffectDescription& effect, const ProcessProcDescription* procedure)
{
    // Matches by address, so procedure must point into this effect's own description, as
    // findProcedure's result does.
    for (const auto& component : effect.components)
        for (const auto& candidate : component.processProcs)
            if (&candidate == procedure)
                return component;

    throw HostError("internal: procedure without component");
}

// The text without the blanks around it.
std::string trimmed(const std::string& text)
{
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    // base() of the reverse iterator points one past the last non-blank character. For an
    // all-blank text, first is end and last is begin, so the result is empty; "  On " gives "On".
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    // Compares byte by byte after tolower, so texts of different lengths never match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

PluginInstance::PluginInstance(PluginModule& module, const InstanceOptions& options) : owner(module)
{
    const auto& effect = module.effect();
    procedure = findProcedure(effect, options.numChannels, options.offline, options.stemFormat);

    if (procedure == nullptr)
        throw HostError("the effect offers no " + std::to_string(options.numChannels) + "-channel "
                        + (options.offline ? "offline " : "") + "processing (it takes "
                        + offeredChannelCounts(effect, options.offline) + " channels)");

    inputChannels = options.numChannels;
    outputChannels = options.numChannels;
    isOffline = options.offline;
    // The ID of the chosen mode, which fillChunkHeader stamps into every chunk record.
    typeID =
        propertyOr(*procedure, options.offline ? AAX_eProperty_PlugInID_AudioSuite : AAX_eProperty_PlugInID_Native, 0);

    InstanceSetup setup;
    setup.effectID = effect.id;
    setup.sampleRate = static_cast<AAX_CSampleRate>(options.sampleRate);
    setup.inputStemFormat = static_cast<AAX_EStemFormat>(*procedure->properties.find(AAX_eProperty_InputStemFormat));
    setup.outputStemFormat = static_cast<AAX_EStemFormat>(*procedure->properties.find(AAX_eProperty_OutputStemFormat));
    setup.audioSuite = options.offline;

    // The context is built before the instance host because the host keeps it as its packet
    // delegate, and before any effect call that could post a packet.
    context = std::make_unique<AlgorithmContext>(componentOf(effect, procedure), inputChannels, outputChannels,
                                                 setup.sampleRate);
    instanceHost = ComponentRef<InstanceHost>::share(new InstanceHost(module.host(), std::move(setup), *context));

    const auto create =
        reinterpret_cast<EffectParametersCreator>(effect.procPointer(kAAX_ProcPtrID_Create_EffectParameters));

    if (create == nullptr)
        throw HostError("the effect registered no creation function for its parameters object");

    // The new object carries no reference yet; the query takes the first. The object is the
    // interface at its start (its bases form a single chain), as every host of the interface takes it.
    auto* created = reinterpret_cast<AAX_IEffectParameters*>(create());
    effectParameters = ComponentRef<AAX_IACFEffectParameters>::query(
        created != nullptr ? static_cast<AAX_IACFEffectParameters_V4*>(created) : nullptr, IID_IAAXEffectParametersV1);

    if (!effectParameters)
        throw HostError("the effect's creation function gave no effect-parameters object");

    // Set before Initialize, so effect-parameters queries through the instance host already reach
    // the object.
    instanceHost->setEffect(effectParameters.get());

    try
    {
        check(effectParameters->Initialize(instanceHost.get()), "initialise the effect");
        // Marked only after success, so shutDown uninitialises only an effect that was
        // initialised.
        initialised = true;

        // The effect fills the private data before the algorithm is told of the new instance, so
        // instanceInit sees initialised blocks.
        for (const auto* block : context->privateData())
            check(effectParameters->ResetFieldData(block->field, block->data(), block->size), "reset its private data");

        if (procedure->instanceInit != nullptr)
            check(procedure->instanceInit(context->record(), AAX_eComponentInstanceInitAction_AddingNewInstance),
                  "add the instance to its algorithm");

        int32_t count = 0;
        check(effectParameters->GetNumberOfParameters(&count), "count its parameters");

        for (int32_t index = 0; index < count; ++index)
        {
            HostString id;
            check(effectParameters->GetParameterIDFromIndex(index, &id), "name its parameters");
            parameters.push_back(id.str());
        }

        // Values the effect asked the host to set while initialising are applied before the
        // constructor returns.
        applyHostRequests();
    }
    catch (...)
    {
        // A constructor that throws gets no destructor call, so the effect is taken down here
        // before the error goes on.
        shutDown();
        throw;
    }
}

PluginInstance::~PluginInstance()
{
    shutDown();
}

void PluginInstance::shutDown() noexcept
{
    // Nothing is left to do when creation failed or shutDown already ran, so a second call does
    // nothing.
    if (!effectParameters)
        return;

    // Removal from the algorithm comes before Uninitialize, the reverse of the constructor's
    // order.
    if (initialised && procedure->instanceInit != nullptr)
        procedure->instanceInit(context->record(), AAX_eComponentInstanceInitAction_RemovingInstance);

    if (initialised)
        effectParameters->Uninitialize();

    initialised = false;
    // The instance host stops forwarding to the effect before the reference is dropped.
    instanceHost->setEffect(nullptr);
    effectParameters.reset();
}

void PluginInstance::check(AAX_Result result, const std::string& what) const
{
    // Any result other than AAX_SUCCESS becomes, for example, "the effect failed to count its
    // parameters (result N)".
    if (result != AAX_SUCCESS)
        throw HostError("the effect failed to " + what + " (result " + std::to_string(result) + ")");
}

void PluginInstance::requireParameter(const std::string& id) const
{
    if (std::find(parameters.begin(), parameters.end(), id) != parameters.end())
        return;

    std::string known;

    // Lists every ID for the message: with IDs gain and mix it reads "(the effect has gain, mix)".
    for (const auto& name : parameters)
        known += (known.empty() ? "" : ", ") + name;

    throw HostError("unknown parameter '" + id + "' (the effect has " + known + ")");
}

double PluginInstance::normalizedValue(const std::string& id) const
{
    requireParameter(id);
    double value = 0.0;
    check(effectParameters->GetParameterNormalizedValue(id.c_str(), &value), "report parameter " + id);
    return value;
}

std::string PluginInstance::valueText(const std::string& id) const
{
    requireParameter(id);
    HostString text;
    check(effectParameters->GetParameterValueString(id.c_str(), &text, 64), "show parameter " + id);
    return text.str();
}

void PluginInstance::setNormalized(const std::string& id, double value)
{
    requireParameter(id);
    check(effectParameters->SetParameterNormalizedValue(id.c_str(), value), "set parameter " + id);
    // Any set-value requests the effect made in answer are applied straight away.
    applyHostRequests();
}

double PluginInstance::normalizedFromText(const std::string& id, const std::string& text)
{
    requireParameter(id);

    AAX_EParameterType type = AAX_eParameterType_Continuous;
    int32_t steps = 0;
    // Results are not checked; if the effect leaves type and steps unset, the defaults above treat
    // the parameter as continuous.
    effectParameters->GetParameterType(id.c_str(), &type);
    effectParameters->GetParameterNumberOfSteps(id.c_str(), &steps);

    // Reading by step needs at least two steps; a discrete parameter with fewer is read as
    // continuous.
    const auto value = type == AAX_eParameterType_Discrete && steps >= 2 ? stepFromText(id, text, steps)
                                                                         : continuousFromText(id, text);
    // Out-of-range values are clamped and reported in the effect's own texts: 1.3 is reported as
    // beyond the range, and 1.0 is used.
    const double used = std::clamp(value, 0.0, 1.0);

    // The effect would clamp it anyway; say so, in its own texts, rather than render silently
    // what was not asked for.
    if (used != value)
        std::fprintf(stderr, "zunhost: %s: %s is %s the range; using %s\n", id.c_str(), textOf(id, value).c_str(),
                     value < used ? "below" : "beyond", textOf(id, used).c_str());

    return used;
}

double PluginInstance::stepFromText(const std::string& id, const std::string& text, int32_t steps) const
{
    // A parameter of a few steps is set by the text the effect shows for one of them, or by the
    // step's number; the effect's own reading of anything else would be a guess.
    const auto typed = trimmed(text);
    std::string shown, numbers;

    for (int32_t step = 0; step < steps; ++step)
    {
        // Steps are spread evenly over 0 to 1, so 3 steps give 0, 0.5 and 1.
        const double normalised = static_cast<double>(step) / static_cast<double>(steps - 1);
        const auto stepText = textOf(id, normalised);

        // Shown texts match ignoring case and outer blanks, while step numbers must match exactly
        // after trimming, so "01" is not step 1.
        if (sameIgnoringCase(typed, trimmed(stepText)) || typed == std::to_string(step))
            return normalised;

        // Builds the lists for the error: with steps Off, On and Auto the message ends "Off, On or
        // Auto (or 0, 1 or 2)".
        const auto separator = step == 0 ? "" : step == steps - 1 ? " or " : ", ";
        shown += separator + stepText;
        numbers += separator + std::to_string(step);
    }

    throw HostError("'" + text + "' is not a value of parameter " + id + ": it takes " + shown + " (or " + numbers
                    + ")");
}

double PluginInstance::continuousFromText(const std::string& id, const std::string& text)
{
    // The effect reads the text with its own reader, the one its editor uses. A text it cannot read
    // leaves the parameter where it is: the answer is the current value, whatever that is. So when
    // the answer is the current value, the question is asked again with the parameter elsewhere; a
    // text that means something reads the same both times. (It is set from the text next anyway.)
    const auto read = [&] {
        double value = 0.0;
        const bool answered =
            effectParameters->GetParameterValueFromString(id.c_str(), &value, HostString(text)) == AAX_SUCCESS;
        // NaN stands for no answer; it compares unequal to everything, so a failed read skips the
        // retry below and goes straight to the error.
        return answered ? value : std::numeric_limits<double>::quiet_NaN();
    };

    const double current = normalizedValue(id);
    double value = read();

    // Example: with the parameter at 0.3, an unreadable text answers 0.3, then 1.0 once the
    // parameter is moved, and is refused; a text meaning 0.3 answers 0.3 both times and is kept.
    if (value == current)
    {
        // The parameter moves to whichever end lies farther from its current value, so an unread
        // text gives a different answer the second time.
        setNormalized(id, current < 0.5 ? 1.0 : 0.0);
        if (read() != value)
            value = std::numeric_limits<double>::quiet_NaN();
        // The parameter goes back to where it was before the text is used; setNormalized also
        // applies any requests made in the meantime.
        setNormalized(id, current);
    }

    if (std::isnan(value))
        throw HostError("'" + text + "' is not a value of parameter " + id
                        + ": it takes a number, alone or with a unit, as the effect shows its values ("
                        + textOf(id, 0.0) + " to " + textOf(id, 1.0) + ")");

    return value;
}

std::string PluginInstance::textOf(const std::string& id, double normalised) const
{
    HostString text;
    effectParameters->GetParameterStringFromValue(id.c_str(), normalised, &text, 64);
    return text.str();
}

void PluginInstance::applyHostRequests()
{
    // Takes the set-value requests gathered by the automation delegate and passes each to the
    // effect with the parameter update source.
    for (const auto& [id, value] : automation().takeSetValueRequests())
        effectParameters->UpdateParameterNormalizedValue(id.c_str(), value, AAX_eUpdateSource_Parameter);
}

void PluginInstance::process(const float* const* inputs, float* const* outputs, int numFrames, int64_t position)
{
    beginBlock(position);
    processCall(inputs, outputs, numFrames);
}

void PluginInstance::beginBlock(int64_t position)
{
    controller().setTimeOfDay(position);
    instanceHost->transport().setPosition(position, true);
    applyHostRequests();
    // Coefficients are generated last, after the requests, so packets the effect posts through the
    // controller reach the context's ports before the procedure reads them.
    effectParameters->GenerateCoefficients();
}

void PluginInstance::processCall(const float* const* inputs, float* const* outputs, int numFrames) noexcept
{
    // Kept apart from beginBlock and noexcept: this step only fills pointers and calls the
    // procedure.
    context->process(procedure->process, inputs, outputs, numFrames);
}

void PluginInstance::idle()
{
    effectParameters->TimerWakeup();
}

std::vector<SavedChunk> PluginInstance::saveChunks() const
{
    int32_t count = 0;
    check(effectParameters->GetNumberOfChunks(&count), "count its chunks");
    std::vector<SavedChunk> chunks;

    for (int32_t index = 0; index < count; ++index)
    {
        AAX_CTypeID id = 0;
        uint32_t size = 0;
        check(effectParameters->GetChunkIDFromIndex(index, &id), "name its chunks");
        // The size is asked for each ID, and the record gets room for exactly that many data
        // bytes.
        check(effectParameters->GetChunkSize(id, &size), "size its chunks");

        auto record = chunkRecord(size);
        auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
        fillChunkHeader(*chunk, *procedure, typeID, id, size);
        check(effectParameters->GetChunk(id, chunk), "save its chunks");

        // fSize is read back because the effect may change it; a negative value, or one above the
        // room given, is refused before any copying.
        if (chunk->fSize < 0 || static_cast<uint32_t>(chunk->fSize) > size)
            throw HostError("the effect wrote more chunk data than it asked room for");

        SavedChunk saved;
        saved.id = id;
        saved.version = chunk->fVersion;
        // fName need not end in a zero byte, so its length is bounded by the array's size.
        saved.name.assign(chunk->fName, strnlen(chunk->fName, sizeof(chunk->fName)));
        saved.data.assign(reinterpret_cast<const uint8_t*>(chunk->fData),
                          reinterpret_cast<const uint8_t*>(chunk->fData) + chunk->fSize);
        chunks.push_back(std::move(saved));
    }

    return chunks;
}

void PluginInstance::loadChunks(const std::vector<SavedChunk>& chunks)
{
    for (const auto& saved : chunks)
    {
        auto record = chunkRecord(saved.data.size());
        auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
        fillChunkHeader(*chunk, *procedure, typeID, saved.id, saved.data.size());
        chunk->fVersion = saved.version;
        // Copies at most one byte less than fName holds; the zeroed record keeps the last byte
        // zero, so the name always ends.
        std::strncpy(chunk->fName, saved.name.c_str(), sizeof(chunk->fName) - 1);
        std::copy(saved.data.begin(), saved.data.end(), reinterpret_cast<uint8_t*>(chunk->fData));
        check(effectParameters->SetChunk(saved.id, chunk), "restore a saved chunk");
        // Requests raised by restoring this chunk are applied before the next chunk is set.
        applyHostRequests();
    }
}
