#include "ModuleTest.h"
#include "RiffBytes.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sndfile.h>

namespace
{
using namespace RiffBytes;

enum class Container
{
    wav,
    extensible,
    rifx,
    rf64
};

struct SubChunk
{
    const char* tag;
    std::int64_t size; // as written: a negative size is its 32-bit wrap, 2^32 + size
    Bytes body = {};
};

// A header whose list of sub-chunks libsndfile walks for ever: a size of 2^31 or more passes its
// bounds check by wrapping and its skip jumps back onto sub-chunks already read. `listTag` is "LIST"
// (whose body starts with the type "INFO") or "INFO" standing at the top level.
struct HostileHeader
{
    const char* name;
    Container container;
    const char* listTag;
    std::vector<SubChunk> subChunks;
};

const HostileHeader hostileHeaders[] = {
    { "OneSubChunkJumpsBackOntoItself", Container::wav, "LIST", { { "abcd", -8 } } },
    { "TheSecondOfTwoJumpsBackToTheFirst", Container::wav, "LIST", { { "abcd", 0 }, { "efgh", -16 } } },
    // Strictly well formed: the library takes the sub-chunk's name for a bare marker and its size
    // for the next name, so the size after that comes from the body.
    { "InfoInsideListStrictlyWellFormed",
      Container::wav,
      "LIST",
      { { "INFO", 8, { 0xF8, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 } } } },
    { "InfoAtTheTopLevel", Container::wav, "INFO", { { "abcd", -8 } } },
    { "ExtensibleFormat", Container::extensible, "LIST", { { "abcd", -8 } } },
    { "Rifx", Container::rifx, "LIST", { { "abcd", -8 } } },
    { "Rf64", Container::rf64, "LIST", { { "abcd", -8 } } },
};

// RF64's header gives its sizes in a "ds64" chunk; those of the 32-bit fields are all ones.
Bytes rf64(const std::vector<Bytes>& chunks, std::uint64_t dataBytes, std::uint64_t frames)
{
    Bytes rest;
    for (const auto& each : chunks)
        rest.insert(rest.end(), each.begin(), each.end());

    Bytes ds64;
    put(ds64, 4 + 36 + rest.size(), 8);
    put(ds64, dataBytes, 8);
    put(ds64, frames, 8);
    put(ds64, 0, 4);

    Bytes out { 'R', 'F', '6', '4', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E' };
    const auto ds64Chunk = chunk("ds64", ds64);
    out.insert(out.end(), ds64Chunk.begin(), ds64Chunk.end());
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

Bytes build(const HostileHeader& header)
{
    const bool bigEndian = header.container == Container::rifx;
    Bytes list;

    if (std::string(header.listTag) == "LIST")
        putTag(list, "INFO");

    for (const auto& sub : header.subChunks)
    {
        putTag(list, sub.tag);
        put(list, static_cast<std::uint32_t>(sub.size), 4, bigEndian);
        list.insert(list.end(), sub.body.begin(), sub.body.end());
    }

    // The library reads no sub-chunks of a list of 8 bytes or less.
    if (list.size() <= 8)
        list.resize(12, 0);

    const WavLayout layout { 1, 1, 22050, 16, header.container == Container::extensible, { 1, 0, 2, 0 } };
    const std::vector<Bytes> chunks { chunk("fmt ", fmtChunk(layout, bigEndian), bigEndian),
                                      chunk(header.listTag, list, bigEndian), chunk("data", layout.data, bigEndian) };

    return header.container == Container::rf64 ? rf64(chunks, layout.data.size(), layout.data.size() / 2)
                                               : riff(chunks, bigEndian);
}

struct HeaderCase
{
    std::string name;
    Bytes bytes;
};

std::vector<HeaderCase> headerCases()
{
    std::vector<HeaderCase> cases;

    for (const auto& header : hostileHeaders)
        cases.push_back({ header.name, build(header) });

    // The first of the family the fuzzer found, kept as it was.
    std::ifstream found(ZUN_SOURCE_DIR "/fuzz/corpus/host_audio_file/list_subchunks_size_wraps.wav", std::ios::binary);
    cases.push_back({ "FoundByTheFuzzer", Bytes(std::istreambuf_iterator<char>(found), {}) });
    return cases;
}

// gtest names the case rather than printing its bytes.
void PrintTo(const HeaderCase& each, std::ostream* out)
{
    *out << each.name;
}

class HostileHeaderTest : public ModuleTest, public testing::WithParamInterface<HeaderCase>
{};

struct InputWay
{
    std::string shownName;
    std::string inArgument;
    std::optional<std::string> piped;
};
} // namespace

// However long libsndfile would turn on a header, zunhost ends with one line that names the input,
// before it loads the module (whose instance would rewrite the settings file) or makes any output.
TEST_P(HostileHeaderTest, EndsWithOneLineBeforeLoadingTheModuleFromAFileOrAPipe)
{
    const auto& bytes = GetParam().bytes;
    ASSERT_FALSE(bytes.empty());
    save(file("in.wav"), bytes);

    const InputWay ways[] = { { file("in.wav"), file("in.wav"), std::nullopt },
                              { "standard input", "-", std::string(bytes.begin(), bytes.end()) } };

    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.shownName);
        const auto result = zunhost(
            { "render", bundle(), "--in", way.inArgument, "--out", file("out.wav"), "--save-state", file("out.state") },
            way.piped);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "zunhost: error: cannot read " + way.shownName
                                  + ": its header could not be read within 2 s of processor time\n");
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(std::filesystem::exists(file("out.wav")));
        EXPECT_FALSE(std::filesystem::exists(file("out.state")));
        EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    }
}

INSTANTIATE_TEST_SUITE_P(LibsndfileWalksForEver, HostileHeaderTest, testing::ValuesIn(headerCases()),
                         [](const testing::TestParamInfo<HeaderCase>& each) { return each.param.name; });

// The same lists with ordinary sub-chunks are read at once, and their texts reach the output.
TEST_F(ModuleTest, OrdinaryListTagsReachTheOutputFromAFileOrAPipe)
{
    Bytes list;
    putTag(list, "INFO");
    for (const auto& text : { chunk("INAM", { 'T', 'i', 't', 'l', 'e', 0 }), chunk("IART", { 'W', 'h', 'o', 0 }) })
        list.insert(list.end(), text.begin(), text.end());

    const WavLayout layout { 1, 1, 22050, 16, false, { 1, 0, 2, 0 } };
    const auto bytes = riff({ chunk("fmt ", fmtChunk(layout)), chunk("LIST", list), chunk("data", layout.data) });
    save(file("in.wav"), bytes);

    const InputWay ways[] = { { file("in.wav"), file("in.wav"), std::nullopt },
                              { "standard input", "-", std::string(bytes.begin(), bytes.end()) } };

    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.shownName);
        const auto result =
            zunhost({ "render", bundle(), "--in", way.inArgument, "--out", file("out.wav") }, way.piped);
        ASSERT_EQ(result.exitCode, 0) << result.err;

        SF_INFO info {};
        SNDFILE* out = sf_open(file("out.wav").c_str(), SFM_READ, &info);
        ASSERT_NE(out, nullptr);
        EXPECT_STREQ(sf_get_string(out, SF_STR_TITLE), "Title");
        EXPECT_STREQ(sf_get_string(out, SF_STR_ARTIST), "Who");
        sf_close(out);
    }
}
