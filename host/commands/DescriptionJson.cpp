/*
 * Turns a module's recorded description into indented JSON text. `of` walks the description's
 * effects through `effect`, which lists resources, creation functions, meters and components; each
 * component goes through `component`, which lists its fields and its process procedures, and
 * `properties` gives each procedure's property list. Codes are shown as four characters when all
 * four bytes are printable, otherwise in hexadecimal. The instance's setup and timing follow, then
 * the members of the parameter list are merged in, and the whole is written with two-space
 * indentation.
 */
#include "DescriptionJson.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <filesystem>

namespace
{
// Members in the order they are given, as the description was recorded.
using Json = nlohmann::ordered_json;

const char* kindName(FieldDescription::Kind kind)
{
    using Kind = FieldDescription::Kind;

    // Every listed kind returns its own label, so only a value outside the enumerators goes on
    // past the switch.
    switch (kind)
    {
        case Kind::reserved: return "reserved";
        case Kind::audioIn: return "audio in";
        case Kind::audioOut: return "audio out";
        case Kind::audioBufferLength: return "audio buffer length";
        case Kind::sampleRate: return "sample rate";
        case Kind::clock: return "clock";
        case Kind::sideChainIn: return "side-chain in";
        case Kind::dataInPort: return "data-in port";
        case Kind::auxOutputStem: return "aux output stem";
        case Kind::privateData: return "private data";
        case Kind::temporaryData: return "temporary data";
        case Kind::dmaInstance: return "DMA instance";
        case Kind::meters: return "meters";
        case Kind::midiNode: return "MIDI node";
    }

    // Reached only for a value that matches no enumerator.
    return "unknown";
}

const char* procPointerName(AAX_CProcPtrID id)
{
    // Only the two creation functions named here get a label; any other ID is still listed, by
    // number, as "unknown".
    switch (id)
    {
        case kAAX_ProcPtrID_Create_EffectParameters: return "effect parameters";
        case kAAX_ProcPtrID_Create_EffectGUI: return "effect GUI";
        default: return "unknown";
    }
}

// The four characters of a code, when all four are printable.
std::string fourCharacters(uint32_t value)
{
    std::string text;

    // Reads the most significant byte first: the shifts go 24, 16, 8, 0, so 0x41424344 gives
    // "ABCD".
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = static_cast<char>((value >> shift) & 0xFF);

        // One unprintable byte, zero included, makes the whole result empty, which callers take as
        // "no four characters"; a printable code always yields exactly four.
        if (!std::isprint(static_cast<unsigned char>(c)))
            return {};

        text += c;
    }

    return text;
}

// A code whole: its four characters where they are printable, else its value in hexadecimal.
std::string codeText(uint32_t value)
{
    if (auto text = fourCharacters(value); !text.empty())
        return text;

    // Room for "0x", eight hex digits and the terminator: 1 gives "0x00000001".
    char hex[11];
    std::snprintf(hex, sizeof(hex), "0x%08X", static_cast<unsigned>(value));
    return hex;
}

Json properties(const PropertySet& set)
{
    auto list = Json::array();

    for (const auto& [property, value] : set.values)
    {
        Json entry { { "id", property }, { "value", value } };

        // The value always stays as a number; the four characters are added beside it only when
        // all four are printable.
        if (const auto text = fourCharacters(static_cast<uint32_t>(value)); !text.empty())
            entry["fourCC"] = text;

        list.push_back(std::move(entry));
    }

    return list;
}

Json component(const ComponentDescription& described)
{
    auto fields = Json::array();

    for (const auto& field : described.fields)
    {
        Json entry { { "index", field.index }, { "kind", kindName(field.kind) } };

        // A size of zero is left out of the entry.
        if (field.size != 0)
            entry["size"] = field.size;

        fields.push_back(std::move(entry));
    }

    auto procedures = Json::array();

    for (const auto& procedure : described.processProcs)
    {
        Json entry { { "native", procedure.native } };
        const auto* input = procedure.properties.find(AAX_eProperty_InputStemFormat);
        const auto* output = procedure.properties.find(AAX_eProperty_OutputStemFormat);

        // The stem formats, and the channel count derived from the input format, are given only
        // when the procedure has both an input and an output format.
        if (input != nullptr && output != nullptr)
        {
            entry["inputStemFormat"] = *input;
            entry["outputStemFormat"] = *output;
            entry["channels"] = AAX_STEM_FORMAT_CHANNEL_COUNT(*input);
        }

        // Each plug-in ID that is present is written under its own key, as four characters or
        // hexadecimal.
        for (const auto& [property, name] : { std::pair { AAX_eProperty_PlugInID_Native, "nativeID" },
                                              std::pair { AAX_eProperty_PlugInID_AudioSuite, "audioSuiteID" } })
            if (const auto* id = procedure.properties.find(property))
                entry[name] = codeText(static_cast<uint32_t>(*id));

        // Only whether these callbacks are set is recorded, not what they are.
        entry["hasInstanceInit"] = procedure.instanceInit != nullptr;
        entry["hasBackground"] = procedure.background != nullptr;
        entry["properties"] = properties(procedure.properties);
        procedures.push_back(std::move(entry));
    }

    return { { "fields", std::move(fields) }, { "processProcedures", std::move(procedures) } };
}

Json effect(const EffectDescription& described, const PluginModule& module)
{
    auto resources = Json::array();

    for (const auto& [type, name] : described.resources)
    {
        // With the error_code overload a failing check gives false instead of throwing; an empty
        // path also counts as not in the bundle.
        const auto path = module.resourcePath(name);
        std::error_code error;
        resources.push_back({ { "type", type },
                              { "name", name },
                              { "inBundle", !path.empty() && std::filesystem::is_regular_file(path, error) } });
    }

    auto creationFunctions = Json::array();

    // The pointer itself is not shown; the entry holds the ID and what it creates.
    for (const auto& [id, pointer] : described.procPointers)
        creationFunctions.push_back({ { "id", id }, { "creates", procPointerName(id) } });

    auto meters = Json::array();

    for (const auto& meter : described.meters)
        meters.push_back({ { "id", meter.id }, { "name", meter.name } });

    auto components = Json::array();

    for (const auto& each : described.components)
        components.push_back(component(each));

    return { { "id", described.id },
             { "names", described.names },
             { "categories", described.categories },
             { "resources", std::move(resources) },
             { "creationFunctions", std::move(creationFunctions) },
             { "meters", std::move(meters) },
             { "components", std::move(components) } };
}
} // namespace

std::string DescriptionJson::of(const PluginModule& module, const InstanceOptions& setup, const InstanceTiming& timing,
                                const Json& parameters)
{
    const auto& description = module.description();
    auto effects = Json::array();

    for (const auto& each : description.effects)
        effects.push_back(effect(each, module));

    Json json { { "module", module.libraryPath() },
                { "sdkVersion", module.sdkVersion() },
                { "manufacturer", description.manufacturerName },
                { "packageNames", description.packageNames },
                { "packageVersion", description.packageVersion },
                { "effects", std::move(effects) },
                { "instance",
                  { { "channels", setup.numChannels },
                    { "sampleRate", setup.sampleRate },
                    { "latencySamples", timing.latencySamples },
                    { "tailSamples", timing.tailSamples } } } };
    // Adds the parameter list's top-level members; a member whose key is already present replaces
    // it.
    json.update(parameters);

    // Texts come from the module as bytes; any that are not UTF-8 are shown with replacement
    // characters rather than refused.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
