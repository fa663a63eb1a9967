#include "DescriptionJson.h"

#include "JsonWriter.h"

#include <cctype>
#include <filesystem>

namespace
{
const char* kindName (FieldDescription::Kind kind)
{
    using Kind = FieldDescription::Kind;

    switch (kind)
    {
        case Kind::reserved:          return "reserved";
        case Kind::audioIn:           return "audio in";
        case Kind::audioOut:          return "audio out";
        case Kind::audioBufferLength: return "audio buffer length";
        case Kind::sampleRate:        return "sample rate";
        case Kind::clock:             return "clock";
        case Kind::sideChainIn:       return "side-chain in";
        case Kind::dataInPort:        return "data-in port";
        case Kind::auxOutputStem:     return "aux output stem";
        case Kind::privateData:       return "private data";
        case Kind::temporaryData:     return "temporary data";
        case Kind::dmaInstance:       return "DMA instance";
        case Kind::meters:            return "meters";
        case Kind::midiNode:          return "MIDI node";
    }

    return "unknown";
}

const char* procPointerName (AAX_CProcPtrID id)
{
    switch (id)
    {
        case kAAX_ProcPtrID_Create_EffectParameters: return "effect parameters";
        case kAAX_ProcPtrID_Create_EffectGUI:        return "effect GUI";
        default:                                     return "unknown";
    }
}

// The four characters of a code, when all four are printable.
std::string fourCharacters (uint32_t value)
{
    std::string text;

    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = static_cast<char> ((value >> shift) & 0xFF);

        if (! std::isprint (static_cast<unsigned char> (c)))
            return {};

        text += c;
    }

    return text;
}

void writeProperties (JsonWriter& json, const PropertySet& set)
{
    json.beginArray();

    for (const auto& [property, value] : set.values)
    {
        json.beginObject().key ("id").value (std::int64_t { property }).key ("value").value (std::int64_t { value });

        if (const auto text = fourCharacters (static_cast<uint32_t> (value)); ! text.empty())
            json.key ("fourCC").value (text);

        json.endObject();
    }

    json.endArray();
}

void writeComponent (JsonWriter& json, const ComponentDescription& component)
{
    json.beginObject().key ("fields").beginArray();

    for (const auto& field : component.fields)
    {
        json.beginObject().key ("index").value (std::int64_t { field.index }).key ("kind").value (kindName (field.kind));

        if (field.size != 0)
            json.key ("size").value (std::int64_t { field.size });

        json.endObject();
    }

    json.endArray().key ("processProcedures").beginArray();

    for (const auto& procedure : component.processProcs)
    {
        json.beginObject().key ("native").value (procedure.native);
        const auto* input = procedure.properties.find (AAX_eProperty_InputStemFormat);
        const auto* output = procedure.properties.find (AAX_eProperty_OutputStemFormat);

        if (input != nullptr && output != nullptr)
            json.key ("inputStemFormat").value (std::int64_t { *input })
                .key ("outputStemFormat").value (std::int64_t { *output })
                .key ("channels").value (std::int64_t { AAX_STEM_FORMAT_CHANNEL_COUNT (*input) });

        for (const auto& [property, name] : { std::pair { AAX_eProperty_PlugInID_Native, "nativeID" },
                                              std::pair { AAX_eProperty_PlugInID_AudioSuite, "audioSuiteID" } })
            if (const auto* id = procedure.properties.find (property))
                json.key (name).value (fourCharacters (static_cast<uint32_t> (*id)));

        json.key ("hasInstanceInit").value (procedure.instanceInit != nullptr)
            .key ("hasBackground").value (procedure.background != nullptr)
            .key ("properties");
        writeProperties (json, procedure.properties);
        json.endObject();
    }

    json.endArray().endObject();
}

void writeEffect (JsonWriter& json, const EffectDescription& effect, const PluginModule& module)
{
    json.beginObject().key ("id").value (effect.id).key ("names").beginArray();

    for (const auto& name : effect.names)
        json.value (name);

    json.endArray().key ("categories").beginArray();

    for (const auto category : effect.categories)
        json.value (std::int64_t { category });

    json.endArray().key ("resources").beginArray();

    for (const auto& [type, name] : effect.resources)
    {
        const auto path = module.resourcePath (name);
        std::error_code error;
        json.beginObject().key ("type").value (std::int64_t { type }).key ("name").value (name)
            .key ("inBundle").value (! path.empty() && std::filesystem::is_regular_file (path, error)).endObject();
    }

    json.endArray().key ("creationFunctions").beginArray();

    for (const auto& [id, pointer] : effect.procPointers)
        json.beginObject().key ("id").value (std::int64_t { id }).key ("creates").value (procPointerName (id)).endObject();

    json.endArray().key ("meters").beginArray();

    for (const auto& meter : effect.meters)
        json.beginObject().key ("id").value (std::int64_t { meter.id }).key ("name").value (meter.name).endObject();

    json.endArray().key ("components").beginArray();

    for (const auto& component : effect.components)
        writeComponent (json, component);

    json.endArray().endObject();
}
} // namespace

std::string DescriptionJson::of (const PluginModule& module)
{
    const auto& description = module.description();
    JsonWriter json;
    json.beginObject()
        .key ("module").value (module.libraryPath())
        .key ("sdkVersion").value (static_cast<std::int64_t> (module.sdkVersion()))
        .key ("manufacturer").value (description.manufacturerName)
        .key ("packageNames").beginArray();

    for (const auto& name : description.packageNames)
        json.value (name);

    json.endArray().key ("packageVersion").value (std::int64_t { description.packageVersion }).key ("effects").beginArray();

    for (const auto& effect : description.effects)
        writeEffect (json, effect, module);

    json.endArray().endObject();
    return json.text();
}
