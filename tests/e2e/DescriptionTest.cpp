/*
 * Loads the built bundle in process and through the zunhost describe verb, and checks what it
 * registers: the effect's identity, one component per input/output stem-format pair with equal
 * channel counts, their context fields and properties, and the plug-in IDs. It also checks how
 * describe prints all this as JSON, the parameter list in each unit system, the settings file path
 * with and without HOME, the version, and the library's exported symbols. The ModuleTest fixture
 * supplies bundle(), home, zunhost, zunhostWithoutHome, useUnits and settingsFile. stemFormats is
 * the reference order the components are checked against.
 */
#include "ModuleTest.h"
#include "module/PluginModule.h"

#include <gmock/gmock.h>

#include <AAX_Enums.h>
#include <AAX_Errors.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include <pwd.h>
#include <unistd.h>

namespace
{
using Kind = FieldDescription::Kind;

// The stem formats the effect is described with, in the order it walks them: index << 16 | channels.
constexpr AAX_CPropertyValue stemFormats[] = {
    0x00000001, 0x00010002, 0x00020003, 0x00030004, 0x00040004, 0x00050005, 0x00060006, // mono to 5.1
    0x00070006, 0x00080007, 0x00090007, 0x000A0008, 0x000B0007, 0x000C0008,             // 6.0 to 7.1 DTS
    0x00140009, 0x000D000A, 0x000E0004, 0x00120009, 0x00130010,                         // 7.0.2, 7.1.2, Ambisonics 1-3
    0x00150007, 0x00160008, 0x00170009, 0x0018000A, 0x0019000B, 0x001A000C,             // 5.0.2 to 7.1.4
    0x0023000D, 0x0024000E, 0x001B000D, 0x001C000E, 0x001D000F, 0x001E0010,             // 7.0.6 to 9.1.6
    0x001F0019, 0x00200024, 0x00210031, 0x00220040                                      // Ambisonics 4-7
};

// The first 13, numbered below 0xD0000: all that a host which does not answer the stem-format
// question is offered.
constexpr std::size_t formatsEveryHostKnows = 13;

// The input stem formats of the components in the order of the description, each once: the
// effect walks the formats for the input, and for each the formats for the output.
std::vector<AAX_CPropertyValue> describedFormats(const nlohmann::ordered_json& json)
{
    // Keeps the first appearance of each input format. Since the effect walks output formats
    // inside input formats, each input format's components form one run, so the result is the
    // input walk order. For example, 0x00030004 and 0x00040004 both have 4 channels and give four
    // components, but appear here once each.
    std::vector<AAX_CPropertyValue> formats;

    for (const auto& component : json["effects"][0]["components"])
        if (const auto format = component["processProcedures"][0]["inputStemFormat"].get<AAX_CPropertyValue>();
            std::find(formats.begin(), formats.end(), format) == formats.end())
            formats.push_back(format);

    return formats;
}

// A constexpr wrapper over AAX_FourCC; the array reference requires a four-character literal plus
// its terminator.
constexpr AAX_CPropertyValue fourCC(const char (&code)[5])
{
    return static_cast<AAX_CPropertyValue>(AAX_FourCC(code));
}
} // namespace

TEST_F(ModuleTest, DescribesTheEffectAsRegistered)
{
    // Loads the bundle into this process and reads what it registered.
    PluginModule module(bundle());
    const auto& description = module.description();

    EXPECT_EQ(description.manufacturerName, "Corvath");
    EXPECT_THAT(description.packageNames, testing::ElementsAre("ZunForMusic", "ZunMusic"));
    // 0x00010002 reads as version 1.0.2 with the split used in VersionIsTheProductsOne.
    EXPECT_EQ(description.packageVersion, 0x00010002u);
    ASSERT_EQ(description.effects.size(), 1u);

    const auto& effect = description.effects.front();
    EXPECT_EQ(effect.id, "com.corvath.zunmusic")
        << "the maker's domain reversed, then the product; sessions name the effect by it";
    EXPECT_THAT(effect.names, testing::ElementsAre("ZunMusic"));
    // 0x2000 is the same value describe prints in decimal as 8192.
    EXPECT_THAT(effect.categories, testing::ElementsAre(0x2000u));
    EXPECT_THAT(effect.resources,
                testing::ElementsAre(std::pair { AAX_eResourceType_PageTable, std::string("ZunAAXPageTable.xml") }));
    // The listed page table must exist as a file inside the bundle.
    EXPECT_TRUE(std::filesystem::is_regular_file(module.resourcePath("ZunAAXPageTable.xml")));
    EXPECT_TRUE(effect.meters.empty());

    // The GUI's creation function first, then the effect-parameters object's.
    ASSERT_EQ(effect.procPointers.size(), 2u);
    EXPECT_EQ(effect.procPointers[0].first, kAAX_ProcPtrID_Create_EffectGUI);
    EXPECT_EQ(effect.procPointers[1].first, kAAX_ProcPtrID_Create_EffectParameters);
}

TEST_F(ModuleTest, RegistersOneComponentPerFormatPairOfEqualChannelCounts)
{
    PluginModule module(bundle());
    const auto& components = module.effect().components;

    std::vector<std::pair<AAX_CPropertyValue, AAX_CPropertyValue>> expectedPairs, pairs;

    // Nested in/out order over stemFormats, keeping pairs whose channel counts (the low 16 bits)
    // match. Mono 0x00000001 pairs only with itself, while the two 4-channel formats give four
    // pairs.
    for (auto in : stemFormats)
        for (auto out : stemFormats)
            if (AAX_STEM_FORMAT_CHANNEL_COUNT(in) == AAX_STEM_FORMAT_CHANNEL_COUNT(out))
                expectedPairs.emplace_back(in, out);

    // Collects native IDs so a duplicate fails the insert check below.
    std::set<AAX_CPropertyValue> nativeIDs;

    for (const auto& component : components)
    {
        // The context record: audio in and out, block length, the bypass port and four private fields.
        ASSERT_EQ(component.fields.size(), 8u);
        // Expected kind and size for each field index, in record order; the audio and
        // buffer-length fields carry size 0.
        const std::pair<Kind, uint32_t> fields[] = { { Kind::audioIn, 0 },           { Kind::audioOut, 0 },
                                                     { Kind::audioBufferLength, 0 }, { Kind::dataInPort, 4 },
                                                     { Kind::privateData, 8 },       { Kind::privateData, 4 },
                                                     { Kind::privateData, 8 },       { Kind::privateData, 8 } };

        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(component.fields[i].index, i);
            EXPECT_EQ(component.fields[i].kind, fields[i].first);
            EXPECT_EQ(component.fields[i].size, fields[i].second);
        }

        // The bypass port is buffered.
        EXPECT_EQ(component.fields[3].option, AAX_eDataInPortType_Buffered);

        ASSERT_EQ(component.processProcs.size(), 1u);
        const auto& procedure = component.processProcs.front();
        // A native procedure with a process entry and no init or background entry.
        EXPECT_TRUE(procedure.native);
        EXPECT_NE(procedure.process, nullptr);
        EXPECT_EQ(procedure.instanceInit, nullptr);
        EXPECT_EQ(procedure.background, nullptr);

        const auto& values = procedure.properties.values;
        // Exactly eight properties, so any extra property, such as a side chain, fails here.
        ASSERT_EQ(values.size(), 8u) << "116 (side chain) must not be among them";
        // Positions 3 and 4 hold the input and output stem formats, matching the order of the
        // expected list.
        const auto in = values[3].second, out = values[4].second;
        pairs.emplace_back(in, out);

        // The whole list is compared in order. The two plug-in IDs are copied from the actual
        // values, so only their relation is checked below.
        const PropertyList expected = { { AAX_eProperty_ManufacturerID, fourCC("Cvrt") },
                                        { AAX_eProperty_ProductID, fourCC("CvZm") },
                                        { AAX_eProperty_CanBypass, 1 },
                                        { AAX_eProperty_InputStemFormat, in },
                                        { AAX_eProperty_OutputStemFormat, out },
                                        { AAX_eProperty_PlugInID_Native, values[5].second },
                                        { AAX_eProperty_PlugInID_AudioSuite, values[6].second },
                                        { AAX_eProperty_Constraint_MultiMonoSupport, 1 } };
        EXPECT_EQ(values, expected);

        // 'jcaa' and 'jyaa' plus the same layout indices; every native ID once.
        const auto layoutBits = values[5].second - fourCC("jcaa");
        EXPECT_GE(layoutBits, 0x0101);
        EXPECT_LT(layoutBits, 0x10000);
        EXPECT_EQ(values[6].second, fourCC("jyaa") + layoutBits);
        // insert returns false for an ID already seen, so every native ID must be unique.
        EXPECT_TRUE(nativeIDs.insert(values[5].second).second);
    }

    // The components must cover exactly the expected pairs, in the same nested order.
    EXPECT_EQ(pairs, expectedPairs);

    // The stereo component: both formats 0x00010002, the framework's IDs for stereo to stereo.
    const auto stereo = std::find(pairs.begin(), pairs.end(),
                                  std::pair<AAX_CPropertyValue, AAX_CPropertyValue> { 0x00010002, 0x00010002 });
    ASSERT_NE(stereo, pairs.end());
    const auto& stereoValues =
        components[static_cast<std::size_t>(stereo - pairs.begin())].processProcs[0].properties.values;
    EXPECT_EQ(stereoValues[5].second, fourCC("jccc"));
    EXPECT_EQ(stereoValues[6].second, fourCC("jycc"));

    // The layouts the framework does not number are numbered on after its 18 and "disabled", in
    // format order (5.1.4 is 22, 9.1.6 is 30); a framework layout on the other side keeps its number
    // (7.1.2 is 15). Sessions store these identifiers.
    const std::pair<std::pair<AAX_CPropertyValue, AAX_CPropertyValue>, AAX_CPropertyValue> immersiveIDs[] = {
        { { 0x001E0010, 0x001E0010 }, 0x1E1E },
        { { 0x000D000A, 0x0018000A }, 0x0F16 },
        { { 0x0018000A, 0x000D000A }, 0x160F },
    };

    for (const auto& [formats, layoutBits] : immersiveIDs)
    {
        const auto found = std::find(pairs.begin(), pairs.end(), formats);
        ASSERT_NE(found, pairs.end());
        const auto& values =
            components[static_cast<std::size_t>(found - pairs.begin())].processProcs[0].properties.values;
        EXPECT_EQ(values[5].second, fourCC("jcaa") + layoutBits) << std::hex << formats.first << " " << formats.second;
        EXPECT_EQ(values[6].second, fourCC("jyaa") + layoutBits) << std::hex << formats.first << " " << formats.second;
    }
}

// The verb's output is JSON that holds what the module registered, in the order it gave it.
TEST_F(ModuleTest, DescribeVerbPrintsTheRecordedDescriptionAsJson)
{
    // Runs describe as a child process; on failure, its standard error is shown.
    const auto described = zunhost({ "describe", bundle() });
    ASSERT_EQ(described.exitCode, 0) << described.err;
    const auto json = nlohmann::ordered_json::parse(described.out);

    PluginModule module(bundle());
    const auto& registered = module.description();
    const auto& effect = registered.effects.at(0);

    // The JSON must match the in-process load: library path, SDK version, manufacturer and
    // packages.
    EXPECT_EQ(json["module"], module.libraryPath());
    EXPECT_EQ(json["sdkVersion"], 0x0000020501344DC8u);
    EXPECT_EQ(json["manufacturer"], "Corvath");
    EXPECT_EQ(json["packageNames"], registered.packageNames);
    // 65538 is 0x00010002, the package version checked above.
    EXPECT_EQ(json["packageVersion"], 65538);
    ASSERT_EQ(json["effects"].size(), 1u);

    const auto& described0 = json["effects"][0];
    EXPECT_EQ(described0["id"], effect.id);
    EXPECT_EQ(described0["names"], effect.names);
    EXPECT_EQ(described0["categories"], nlohmann::ordered_json::array({ 8192 }));
    EXPECT_EQ(described0["resources"],
              nlohmann::ordered_json::parse(R"([{ "type": 1, "name": "ZunAAXPageTable.xml", "inBundle": true }])"));
    EXPECT_EQ(described0["creationFunctions"].size(), effect.procPointers.size());
    ASSERT_EQ(described0["components"].size(), effect.components.size());

    // JSON component c must describe registered component c, so the order is preserved.
    for (std::size_t c = 0; c < effect.components.size(); ++c)
    {
        const auto& component = described0["components"][c];
        const auto& procedure = effect.components[c].processProcs.at(0);
        ASSERT_EQ(component["processProcedures"].size(), 1u);
        const auto& shown = component["processProcedures"][0];

        EXPECT_EQ(component["fields"].size(), effect.components[c].fields.size());
        EXPECT_EQ(shown["inputStemFormat"], *procedure.properties.find(AAX_eProperty_InputStemFormat));
        // channels is the low 16 bits of the input format; for example, 0x00010002 gives 2.
        EXPECT_EQ(shown["channels"],
                  AAX_STEM_FORMAT_CHANNEL_COUNT(*procedure.properties.find(AAX_eProperty_InputStemFormat)));
        ASSERT_EQ(shown["properties"].size(), procedure.properties.values.size());

        for (std::size_t p = 0; p < procedure.properties.values.size(); ++p)
        {
            EXPECT_EQ(shown["properties"][p]["id"], procedure.properties.values[p].first);
            EXPECT_EQ(shown["properties"][p]["value"], procedure.properties.values[p].second);
        }
    }

    // Every plug-in ID whole and told apart: its four characters where printable, else its value in
    // hexadecimal (the IDs of the larger formats hold bytes above 0x7E).
    std::set<std::string> shownIDs;
    // Counts the IDs shown in hexadecimal instead of as four characters.
    std::size_t inHex = 0;
    for (std::size_t c = 0; c < effect.components.size(); ++c)
    {
        const auto& procedure = effect.components[c].processProcs.at(0);
        const auto& shown = described0["components"][c]["processProcedures"][0];
        for (const auto& [property, name] : { std::pair { AAX_eProperty_PlugInID_Native, "nativeID" },
                                              std::pair { AAX_eProperty_PlugInID_AudioSuite, "audioSuiteID" } })
        {
            const auto id = static_cast<uint32_t>(*procedure.properties.find(property));
            const auto text = shown[name].get<std::string>();
            SCOPED_TRACE(text);
            EXPECT_TRUE(shownIDs.insert(text).second) << "shown once";

            // A four-character text is rebuilt byte by byte, first character highest, and must
            // equal the numeric ID.
            if (text.size() == 4)
            {
                uint32_t value = 0;
                for (const char ch : text)
                {
                    EXPECT_TRUE(std::isprint(static_cast<unsigned char>(ch)));
                    value = value << 8 | static_cast<unsigned char>(ch);
                }
                EXPECT_EQ(value, id);
            }
            else
            {
                ++inHex;
                // Otherwise the text is "0x" followed by eight uppercase hex digits; stoul with
                // base 16 accepts the prefix.
                EXPECT_THAT(text, testing::MatchesRegex("0x[0-9A-F]{8}"));
                EXPECT_EQ(std::stoul(text, nullptr, 16), id);
            }
        }
    }
    // 14 is seven components times their two IDs.
    EXPECT_EQ(inHex, 14u) << "seven components, native and offline";

    // The stereo component, named by its four-character codes.
    const auto& stereo =
        *std::find_if(described0["components"].begin(), described0["components"].end(),
                      [](const auto& c) { return c["processProcedures"][0]["inputStemFormat"] == 0x00010002; });
    // find_if is dereferenced without checking, which relies on a stereo component existing, as
    // the registration test showed.
    EXPECT_EQ(stereo["processProcedures"][0]["nativeID"], "jccc");
    EXPECT_EQ(stereo["processProcedures"][0]["audioSuiteID"], "jycc");
    // The manufacturer ID is also printed as its four-character text.
    EXPECT_THAT(described.out, testing::HasSubstr("\"fourCC\": \"Cvrt\""));
}

// Beside the description, describe lists an instance's parameters with their texts in the unit
// system the settings file gives, and names that file.
TEST_F(ModuleTest, DescribeListsTheParametersInTheCurrentUnitSystem)
{
    for (const std::string units : { "imperial", "metric" })
    {
        SCOPED_TRACE(units);
        // useUnits selects the unit system before each describe run.
        useUnits(units.c_str());
        const auto described = zunhost({ "describe", bundle() });
        ASSERT_EQ(described.exitCode, 0) << described.err;
        const auto json = nlohmann::ordered_json::parse(described.out);

        EXPECT_EQ(json["unitSystem"], units);
        EXPECT_EQ(json["settingsFile"], settingsFile());
        const bool metric = units == "metric";
        // Only D's texts differ between the two systems; the other parameters are shared.
        const auto expected =
            nlohmann::ordered_json::parse(std::string(R"([
            { "id": "D", "name": "Distance", "defaultText": )")
                                          + (metric ? R"("27.4 m", "range": ["0.00 m", "152.4 m"])"
                                                    : R"("90.0 ft", "range": ["0.00 ft", "500.0 ft"])")
                                          + R"(, "steps": 2, "automatable": true },
            { "id": "DA", "name": "Distance Att", "defaultText": "1.5 dB", "range": ["0.0 dB", "18.0 dB"],
              "steps": 2, "automatable": true },
            { "id": "G", "name": "Gain", "defaultText": "0.0 dB", "range": ["-∞ dB", "20.0 dB"],
              "steps": 2, "automatable": true },
            { "id": "MasterBypassID", "name": "Master Bypass", "defaultText": "Off", "range": ["Off", "On"],
              "steps": 2, "automatable": true }
        ])");

        auto parameters = json["parameters"];
        ASSERT_EQ(parameters.size(), expected.size());
        for (std::size_t i = 0; i < parameters.size(); ++i)
        {
            // Each default must be a normalised value in [0, 1]. It is then removed, since
            // floating values are not compared exactly with the rest.
            EXPECT_GE(parameters[i]["default"].get<double>(), 0.0);
            EXPECT_LE(parameters[i]["default"].get<double>(), 1.0);
            parameters[i].erase("default");
            EXPECT_EQ(parameters[i], expected[i]);
        }
        // DA's default of 1.5 dB on a 0–18 dB range normalises to sqrt(1.5 / 18) ≈ 0.2887.
        EXPECT_NEAR(json["parameters"][1]["default"].get<double>(), std::sqrt(1.5 / 18.0), 1e-7);
    }
}

// Without HOME the effect keeps its settings in the home the password database gives the user, and
// describe names that file. (This writes the settings file there, as every render without HOME does.)
TEST_F(ModuleTest, DescribeNamesTheSettingsFileTheEffectUsesAlsoWithoutHome)
{
    // The password database gives the home directory used when HOME is absent.
    const auto* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const auto expected =
        std::filesystem::path(user->pw_dir) / ".config" / "Corvath" / "ZunMusic" / "ZunMusic.settings";

    // Runs the same describe with HOME removed from the environment.
    const auto described = zunhostWithoutHome({ "describe", bundle() });
    ASSERT_EQ(described.exitCode, 0) << described.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(described.out)["settingsFile"], expected.string());
    // The file's existence is checked only when that home directory is writable.
    if (::access(user->pw_dir, W_OK) == 0)
    {
        EXPECT_TRUE(std::filesystem::is_regular_file(expected)) << "the effect wrote it there";
    }
}

// zunhost's version is the product's, the one the module states for its package as well.
TEST_F(ModuleTest, VersionIsTheProductsOne)
{
    const auto version = zunhost({ "--version" });
    EXPECT_EQ(version.exitCode, 0);
    // The version output has exactly one line, ending in a newline.
    EXPECT_EQ(version.out, std::string("zunhost ") + ZUN_PRODUCT_VERSION + " (ZunMusic)\n");

    const auto packageVersion = PluginModule(bundle()).description().packageVersion;
    // Splits the package version into bytes: 0x00010002 gives 1, 0 and 2, so "1.0.2" must equal
    // the product version.
    EXPECT_EQ(std::to_string(packageVersion >> 16) + "." + std::to_string((packageVersion >> 8) & 0xff) + "."
                  + std::to_string(packageVersion & 0xff),
              ZUN_PRODUCT_VERSION);
}

// Hosts that answer which stem formats they support are offered every format; the others only those
// numbered below 0xD0000, and no pair that mixes them.
TEST_F(ModuleTest, DescribeOffersEveryStemFormatInOrderOrOnlyThoseEveryHostKnows)
{
    // With no options, all 34 formats are offered; with --no-stem-format-answer, only the first 13
    // are.
    const struct
    {
        std::vector<std::string> options;
        std::size_t formats;
    } cases[] = { { {}, std::size(stemFormats) }, { { "--no-stem-format-answer" }, formatsEveryHostKnows } };

    for (const auto& c : cases)
    {
        auto arguments = std::vector<std::string> { "describe", bundle() };
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto described = zunhost(arguments);
        ASSERT_EQ(described.exitCode, 0) << described.err;
        const auto json = nlohmann::ordered_json::parse(described.out);

        EXPECT_THAT(describedFormats(json),
                    testing::ElementsAreArray(std::begin(stemFormats), std::begin(stemFormats) + c.formats))
            << testing::PrintToString(c.options);

        // Counts the pairs with equal channel counts among the offered formats; each match adds 1.
        std::size_t pairs = 0;

        for (std::size_t in = 0; in < c.formats; ++in)
            for (std::size_t out = 0; out < c.formats; ++out)
                pairs +=
                    AAX_STEM_FORMAT_CHANNEL_COUNT(stemFormats[in]) == AAX_STEM_FORMAT_CHANNEL_COUNT(stemFormats[out]);

        EXPECT_EQ(json["effects"][0]["components"].size(), pairs) << testing::PrintToString(c.options);
    }
}

TEST_F(ModuleTest, ModuleShowsOnlyItsSevenEntryPoints)
{
    // nm lists the library's exported, defined dynamic symbols one per line; the exact string also
    // fixes their order.
    const auto symbols = ChildProcess::run({ "/usr/bin/nm", "-D", "--defined-only", "--extern-only",
                                             "--format=just-symbols", PluginModule::libraryIn(bundle()) },
                                           home.path.string());
    ASSERT_EQ(symbols.exitCode, 0) << symbols.err;
    EXPECT_EQ(symbols.out, "ACFCanUnloadNow\nACFGetClassFactory\nACFGetSDKVersion\nACFRegisterComponent\n"
                           "ACFRegisterPlugin\nACFShutdown\nACFStartup\n");

    PluginModule module(bundle());
    // The same SDK version that describe prints.
    EXPECT_EQ(module.sdkVersion(), 0x0000020501344DC8u);
}
