// The controls chunk: its exact bytes, the round trip through the host, comparison, and damaged chunks.
// These tests also run over the library built with the address and undefined-behaviour sanitizers.
#include "EffectFixture.h"

#include "AAX_CChunkDataParser.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The controls chunk identifier; the effect offers this chunk and no other.
constexpr AAX_CTypeID kControls = AAX_FourCC("elck");

// A chunk record as the host allocates it: the header and exactly `size` data bytes.
struct ChunkBuffer
{
    // Fills the whole record with 0xEE so any data byte the effect leaves unwritten stands out
    // against the expected bytes, and sets fSize and the identifier as the host would before
    // asking for the chunk.
    explicit ChunkBuffer(std::size_t size) : storage(kAAX_PlugInChunkHeaderSize + size, 0xEE)
    {
        chunk()->fSize = static_cast<int32_t>(size);
        chunk()->fChunkID = kControls;
    }
    // The record holds exactly data.size() bytes, but fSize takes size as given, so a case can
    // state a size the data does not match, such as a negative one; the copy is skipped for empty
    // data so that no null pointer reaches memcpy.
    ChunkBuffer(const std::vector<unsigned char>& data, int32_t size) : ChunkBuffer(data.size())
    {
        if (!data.empty())
            std::memcpy(chunk()->fData, data.data(), data.size());
        chunk()->fSize = size;
    }

    // Points into storage, so it stays valid only while storage is not resized.
    AAX_SPlugInChunk* chunk() { return reinterpret_cast<AAX_SPlugInChunk*>(storage.data()); }
    // The data bytes after the header, as many as were allocated, whatever fSize now says.
    std::vector<unsigned char> Data() const { return {storage.begin() + kAAX_PlugInChunkHeaderSize, storage.end()}; }

    std::vector<unsigned char> storage;
};

// What the host does to save the controls chunk.
std::unique_ptr<ChunkBuffer> SaveControls(const AAX_IACFEffectParameters& effect)
{
    // Asks for the size before the chunk, as the effect requires (see
    // TheHostMustAskForTheSizeFirst); a failure of either step gives null, which every caller
    // asserts against.
    uint32_t size = 0;
    if (effect.GetChunkSize(kControls, &size) != AAX_SUCCESS)
        return nullptr;
    auto buffer = std::make_unique<ChunkBuffer>(size);
    if (effect.GetChunk(kControls, buffer->chunk()) != AAX_SUCCESS)
        return nullptr;
    return buffer;
}

// Each entry is a type tag ('d' for a double), '_', the name and its NUL, zero-padded to a
// multiple of four, then the value as eight big-endian bytes: D takes 4 + 8 = 12, DA 8 + 8 = 16, G
// 12, so with the four header bytes 44 in all.
const std::vector<unsigned char> kDefaultControls = {
    0x01, 0x01, 0x01, 0x01,                                                 // header
    'd',  '_',  'D',  0x00, 0x3F, 0xD0, 0, 0, 0,    0,    0, 0,             // D = 0.25
    'd',  '_',  'D',  'A',  0x00, 0,    0, 0, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0, // DA = 0.5
    'd',  '_',  'G',  0x00, 0x3F, 0xE8, 0, 0, 0,    0,    0, 0,             // G = 0.75
};

using Chunks = EffectFixture;

TEST_F(Chunks, OneControlsChunkAndNothingElse)
{
    Initialize();
    int32_t count = 0;
    // Exactly one chunk, the controls, whose identifier is checked as a raw number.
    EXPECT_EQ(effect->GetNumberOfChunks(&count), AAX_SUCCESS);
    EXPECT_EQ(count, 1);
    // Preset to 1 so the failed lookup at index 1 is seen to reset it to 0.
    AAX_CTypeID id = 1;
    EXPECT_EQ(effect->GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
    EXPECT_EQ(id, 0x656C636Bu);
    EXPECT_EQ(effect->GetChunkIDFromIndex(1, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(id, 0u);

    // Preset to 9 so an unknown identifier is seen to reset the size to 0; getting and setting
    // that identifier fail the same way.
    uint32_t size = 9;
    EXPECT_EQ(effect->GetChunkSize(AAX_FourCC("juce"), &size), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ(size, 0u);
    ChunkBuffer buffer(44);
    EXPECT_EQ(effect->GetChunk(AAX_FourCC("juce"), buffer.chunk()), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ(effect->SetChunk(AAX_FourCC("juce"), buffer.chunk()), AAX_ERROR_INVALID_CHUNK_ID);
}

TEST_F(Chunks, TheControlsChunkHasExactlyTheseBytes)
{
    Initialize();
    uint32_t size = 0;
    ASSERT_EQ(effect->GetChunkSize(kControls, &size), AAX_SUCCESS);
    EXPECT_EQ(size, 44u) << "header, then 12, 16 and 12 bytes of entries; no bypass";
    ChunkBuffer buffer(size);
    ASSERT_EQ(effect->GetChunk(kControls, buffer.chunk()), AAX_SUCCESS);
    EXPECT_EQ(buffer.chunk()->fSize, 44);
    // The record's version is -1, and the name's last byte, at index 31, is its NUL.
    EXPECT_EQ(buffer.chunk()->fVersion, -1);
    EXPECT_STREQ(buffer.chunk()->fName, "Complete Controls State");
    EXPECT_EQ(buffer.chunk()->fName[31], '\0');
    // Byte for byte the default chunk; the 0xEE fill would show through any byte left unwritten.
    EXPECT_EQ(buffer.Data(), kDefaultControls);
}

TEST_F(Chunks, TheHostMustAskForTheSizeFirst)
{
    Initialize();
    ChunkBuffer buffer(44);
    // Even with a buffer of the right size, a chunk asked for before its size is refused.
    EXPECT_EQ(effect->GetChunk(kControls, buffer.chunk()), AAX_ERROR_INCORRECT_CHUNK_SIZE);

    uint32_t size = 0;
    effect->GetChunkSize(kControls, &size);
    AAX_IParameter* parameter = nullptr;
    effect->GetParameter("D", &parameter);
    parameter->SetName("Distance"); // names do not change the size; a filtered-out parameter would
    EXPECT_EQ(effect->GetChunk(kControls, buffer.chunk()), AAX_SUCCESS);
}

TEST_F(Chunks, RestoringRequestsEveryValueFromTheHost)
{
    Initialize();
    // The bypass is set too, to show below that it is neither saved nor restored.
    effect->SetParameterNormalizedValue("D", 0.125);
    effect->SetParameterNormalizedValue("G", 1.0);
    effect->SetParameterNormalizedValue("MasterBypassID", 1.0);
    const auto saved = SaveControls(*effect);
    ASSERT_NE(saved, nullptr);

    effect->SetParameterNormalizedValue("D", 0.5);
    effect->SetParameterNormalizedValue("G", 0.0);
    // Preset to 1 so the result 0 is seen to be written.
    AAX_CBoolean equal = 1;
    EXPECT_EQ(effect->CompareActiveChunk(saved->chunk(), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, 0);

    // Cleared so the log holds only the restore's requests to the host.
    env.automation.log.calls.clear();
    EXPECT_EQ(effect->SetChunk(kControls, saved->chunk()), AAX_SUCCESS);
    EXPECT_EQ(Normalized("D"), 0.125);
    EXPECT_EQ(Normalized("DA"), 0.5);
    EXPECT_EQ(Normalized("G"), 1.0);
    EXPECT_EQ(Normalized("MasterBypassID"), 1.0) << "the bypass is not part of the chunk";
    // Every chunked parameter is touched, set and released in stored order; the host answers with
    // a current value only where the restore changes it.
    const std::vector<std::string> expected = {"touch D",  "set D 0.125", "current D 0.125", "release D",
                                               "touch DA", "set DA 0.5",  "release DA",      "touch G",
                                               "set G 1",  "current G 1", "release G"};
    EXPECT_EQ(env.automation.log.calls, expected) << "DA was unchanged, so the host's update reports nothing";

    // Once restored, the live values match the saved chunk again.
    EXPECT_EQ(effect->CompareActiveChunk(saved->chunk(), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, 1);
}

TEST_F(Chunks, ASecondInstanceTakesTheFirstOnesValues)
{
    Initialize();
    effect->SetParameterNormalizedValue("DA", 0.0625);
    const auto saved = SaveControls(*effect);
    ASSERT_NE(saved, nullptr);

    // A second effect on a host of its own; that host's automation is given the effect so the
    // values its restore requests can reach it.
    TestHost otherHost;
    auto* other = new TestEffect;
    void* reference = nullptr;
    other->QueryInterface(IID_IAAXEffectParametersV4, &reference);
    otherHost.automation.applyTo = other;
    ASSERT_EQ(other->Initialize(&otherHost.host), AAX_SUCCESS);
    EXPECT_EQ(other->SetChunk(kControls, saved->chunk()), AAX_SUCCESS);
    double value = 0.0;
    other->GetParameterNormalizedValue("DA", &value);
    EXPECT_EQ(value, 0.0625);
    other->Uninitialize();
    other->Release();
}

TEST_F(Chunks, ComparisonIsAtSinglePrecision)
{
    Initialize();
    auto saved = SaveControls(*effect);
    ASSERT_NE(saved, nullptr);
    // fData counts from the start of the data: bytes 0 to 3 are the header, 4 to 7 D's tag and
    // name, 8 to 15 D's double, highest byte first.
    AAX_CBoolean equal = 0;
    saved->chunk()->fData[15] = 1; // lowest byte of D's double: still 0.25 as a float
    EXPECT_EQ(effect->CompareActiveChunk(saved->chunk(), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, 1);
    saved->chunk()->fData[9] = 0x01; // 0.25 becomes a different float
    EXPECT_EQ(effect->CompareActiveChunk(saved->chunk(), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, 0);

    saved->chunk()->fChunkID = AAX_FourCC("juce");
    EXPECT_EQ(effect->CompareActiveChunk(saved->chunk(), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, 1) << "another chunk is not this object's to judge";
}

TEST_F(Chunks, AChunkMissingAValueIsNotEqual)
{
    Initialize();
    // The header and D's entry, the first 16 bytes: a whole chunk that lacks DA and G.
    const std::vector<unsigned char> onlyD(kDefaultControls.begin(), kDefaultControls.begin() + 16);
    ChunkBuffer buffer(onlyD, 16);
    AAX_CBoolean equal = 1;
    EXPECT_EQ(effect->CompareActiveChunk(buffer.chunk(), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, 0);

    env.automation.log.calls.clear();
    EXPECT_EQ(effect->SetChunk(kControls, buffer.chunk()), AAX_SUCCESS) << "a short but whole chunk";
    // Only D is requested; DA and G, absent from the chunk, bring no requests.
    EXPECT_EQ(env.automation.log.calls, (std::vector<std::string>{"touch D", "set D 0.25", "release D"}));
}

TEST_F(Chunks, DamagedChunksChangeNothingAndSaySo)
{
    Initialize();
    // The first `length` bytes of the default chunk: cut(18) ends two bytes into DA's name,
    // cut(24) right after DA's padded name and before its double, cut(43) one byte short of G's
    // double.
    auto cut = [](std::size_t length) {
        return std::vector<unsigned char>(kDefaultControls.begin(), kDefaultControls.begin() + length);
    };
    std::vector<unsigned char> wrongHeader = kDefaultControls;
    wrongHeader[3] = 0x02;
    // Its 300 name bytes carry no NUL anywhere within the stated 304.
    std::vector<unsigned char> unterminatedName = {1, 1, 1, 1};
    unterminatedName.insert(unterminatedName.end(), 300, 'x');
    // An 'r' entry whose text "abcd" has no NUL before the data ends at 12 bytes.
    const std::vector<unsigned char> stringWithoutEnd = {1, 1, 1, 1, 'r', '_', 'S', 0, 'a', 'b', 'c', 'd'};
    std::vector<unsigned char> wholeValuesThenACutOne = kDefaultControls; // every live value is there and equal
    // A 'd' entry for X with only two of its eight value bytes, making 50 bytes in all.
    wholeValuesThenACutOne.insert(wholeValuesThenACutOne.end(), {'d', '_', 'X', 0, 0x3F, 0xE0});

    struct Case
    {
        const char* name;
        std::vector<unsigned char> data;
        int32_t size;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"shorter than the header", {1, 1, 1}, 3},
        {"negative size", cut(44), -8},
        {"another header", wrongHeader, 44},
        {"cut inside a name", cut(18), 18},
        {"cut inside a double", cut(43), 43},
        {"cut after a name", cut(24), 24},
        {"name without its end", unterminatedName, 304},
        {"string without its end", stringWithoutEnd, 12},
        {"whole values, then one cut short", wholeValuesThenACutOne, 50},
    };
    // Every damaged chunk must be refused as malformed with no request to the host, D must keep
    // its default 0.25, and the chunk must compare unequal even where every whole value in it
    // matches.
    for (const Case& c : cases)
    {
        ChunkBuffer buffer(c.data, c.size);
        env.automation.log.calls.clear();
        EXPECT_EQ(effect->SetChunk(kControls, buffer.chunk()), AAX_ERROR_MALFORMED_CHUNK) << c.name;
        EXPECT_TRUE(env.automation.log.calls.empty()) << c.name;
        EXPECT_EQ(Normalized("D"), 0.25) << c.name;
        AAX_CBoolean equal = 1;
        EXPECT_EQ(effect->CompareActiveChunk(buffer.chunk(), &equal), AAX_SUCCESS) << c.name;
        EXPECT_EQ(equal, 0) << c.name;
    }
    // A null chunk is an error of its own.
    EXPECT_EQ(effect->SetChunk(kControls, nullptr), AAX_ERROR_NULL_ARGUMENT);
}

// The default chunk with D's stored double replaced.
std::vector<unsigned char> DefaultControlsWithD(double value)
{
    // Copies the double's bits and writes them highest byte first over data[8..15]; 0.25 has the
    // bits 0x3FD0000000000000, giving 0x3F at 8 and 0xD0 at 9, as kDefaultControls holds.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    std::vector<unsigned char> data = kDefaultControls;
    for (int i = 0; i < 8; ++i)
        data[static_cast<std::size_t>(8 + i)] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    return data;
}

TEST_F(Chunks, NonFiniteValuesChangeNeitherSideAndAreNotSavedAgain)
{
    Initialize();
    // What a restore requests when D's stored value is refused: DA and G are set, and as they
    // match the live values no current value comes back.
    const std::vector<std::string> onlyDAAndG = {"touch DA", "set DA 0.5", "release DA",
                                                 "touch G",  "set G 0.75", "release G"};
    struct Case
    {
        const char* name;
        double stored;
        double restored; // D's value afterwards
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0.125, onlyDAAndG},
        {"+inf", std::numeric_limits<double>::infinity(), 0.125, onlyDAAndG},
        {"-inf", -std::numeric_limits<double>::infinity(), 0.125, onlyDAAndG},
        {"finite beyond the float range: the taper's end",
         1e300,
         1.0,
         {"touch D", "set D 1", "current D 1", "release D", "touch DA", "set DA 0.5", "release DA", "touch G",
          "set G 0.75", "release G"}},
    };
    for (const Case& c : cases)
    {
        // D starts every case at 0.125, so a refused value shows as D left unchanged.
        effect->SetParameterNormalizedValue("D", 0.125);
        const std::vector<unsigned char> data = DefaultControlsWithD(c.stored);
        ChunkBuffer buffer(data, static_cast<int32_t>(data.size()));
        env.automation.log.calls.clear();
        EXPECT_EQ(effect->SetChunk(kControls, buffer.chunk()), AAX_SUCCESS) << c.name;
        EXPECT_EQ(env.automation.log.calls, c.requests) << c.name << ": the host hears of no value for D";
        EXPECT_EQ(Normalized("D"), c.restored) << c.name;

        // Saving again writes D's live value, never the non-finite one read.
        const auto saved = SaveControls(*effect);
        ASSERT_NE(saved, nullptr) << c.name;
        EXPECT_EQ(saved->Data(), DefaultControlsWithD(c.restored)) << c.name;
    }
}

TEST_F(Chunks, ANameLongerThan255BytesIsReadAsItsFirst255AndReadingGoesOn)
{
    Initialize();
    // An entry whose tag and name run to 302 bytes, far past the 255 the reader keeps, then its
    // NUL and one padding byte to reach 304, then 0.5; the default entries follow.
    std::vector<unsigned char> data = {1, 1, 1, 1, 'd', '_'};
    data.insert(data.end(), 300, 'n');                             // tag and name: 302 bytes
    data.insert(data.end(), {0, 0, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0}); // NUL, padding, 0.5
    data.insert(data.end(), kDefaultControls.begin() + 4, kDefaultControls.end());
    ChunkBuffer buffer(data, static_cast<int32_t>(data.size()));

    AAX_CChunkDataParser parser;
    ASSERT_TRUE(parser.LoadChunk(buffer.chunk()));
    ASSERT_FALSE(parser.Values().empty());
    EXPECT_EQ(parser.Values()[0].mDataType, AAX_CChunkDataParser::eDataType_Double);
    EXPECT_EQ(std::string(parser.Values()[0].mDataName.Get()), std::string(253, 'n')) << "255 bytes with the tag";
    EXPECT_EQ(static_cast<uint64_t>(parser.Values()[0].mIntValue), 0x6E6E6E6E6E6E6E6Eu)
        << "the value is read right after the first 256 bytes, from the rest of the name";

    // D and G are set away from the chunk's values, so reading them back shows the later entries
    // were parsed.
    effect->SetParameterNormalizedValue("D", 0.125);
    effect->SetParameterNormalizedValue("G", 0.0);
    EXPECT_EQ(effect->SetChunk(kControls, buffer.chunk()), AAX_SUCCESS);
    EXPECT_EQ(Normalized("D"), 0.25) << "the entries after the long one are read";
    EXPECT_EQ(Normalized("G"), 0.75);
    // Equal although the long entry's value was misread: that entry names no parameter of the
    // effect, and the live values match the entries that do.
    AAX_CBoolean equal = 0;
    EXPECT_EQ(effect->CompareActiveChunk(buffer.chunk(), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, 1);
}

TEST_F(Chunks, TheHeaderAloneIsAnEmptyChunk)
{
    Initialize();
    ChunkBuffer buffer({1, 1, 1, 1}, 4);
    // A version of the test's choosing, to see that the parser reports it as stored.
    buffer.chunk()->fVersion = 3;
    EXPECT_EQ(effect->SetChunk(kControls, buffer.chunk()), AAX_SUCCESS);
    EXPECT_TRUE(env.automation.log.calls.empty());

    AAX_CChunkDataParser parser;
    EXPECT_TRUE(parser.LoadChunk(buffer.chunk()));
    EXPECT_EQ(parser.ChunkVersion(), 3);
    EXPECT_TRUE(parser.Values().empty());
}

TEST_F(Chunks, AnEffectWithoutParametersMatchesAnything)
{
    // No Initialize here: with no parameters, even a two-byte chunk, too short for a header,
    // compares equal.
    ChunkBuffer buffer({1, 2}, 2);
    AAX_CBoolean equal = 0;
    EXPECT_EQ(effect->CompareActiveChunk(buffer.chunk(), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, 1);
}

TEST(ChunkParser, EntrySizesAndTheirBytes)
{
    AAX_CChunkDataParser parser;
    // An empty parser's chunk is the four header bytes alone.
    EXPECT_EQ(parser.GetChunkDataSize(), 4);
    parser.AddString("S3", "abc");  // 8 for "r_S3" and NUL, 4 for "abc" and NUL
    parser.AddString("S4", "abcd"); // 8 + 8
    parser.AddInt32("I", -2);       // 4 + 4
    parser.AddDouble("D", 0.5);     // 4 + 8
    EXPECT_EQ(parser.GetChunkDataSize(), 4 + 12 + 16 + 8 + 12);

    ChunkBuffer buffer(static_cast<std::size_t>(parser.GetChunkDataSize()));
    ASSERT_EQ(parser.GetChunkData(buffer.chunk()), AAX_SUCCESS);
    // Each name is preceded by its type tag and '_', and each entry is padded to four bytes; -2 is
    // stored as the four big-endian bytes FF FF FF FE.
    const std::vector<unsigned char> expected = {1,    1,   1,   1,   'r', '_',  'S',  '3', 0,   0, 0,    0,    'a',
                                                 'b',  'c', 0,   'r', '_', 'S',  '4',  0,   0,   0, 0,    'a',  'b',
                                                 'c',  'd', 0,   0,   0,   0,    'l',  '_', 'I', 0, 0xFF, 0xFF, 0xFF,
                                                 0xFE, 'd', '_', 'D', 0,   0x3F, 0xE0, 0,   0,   0, 0,    0,    0};
    EXPECT_EQ(buffer.Data(), expected);
    EXPECT_EQ(buffer.chunk()->fSize, 52);

    AAX_CChunkDataParser reader;
    ASSERT_TRUE(reader.LoadChunk(buffer.chunk()));
    AAX_CString text;
    int32_t integer = 0;
    double number = 0.0;
    EXPECT_TRUE(reader.FindString("S3", &text));
    EXPECT_STREQ(text.Get(), "abc");
    EXPECT_TRUE(reader.FindString("S4", &text));
    EXPECT_STREQ(text.Get(), "abcd");
    EXPECT_TRUE(reader.FindInt32("I", &integer));
    EXPECT_EQ(integer, -2);
    EXPECT_TRUE(reader.FindDouble("D", &number));
    EXPECT_EQ(number, 0.5);
    // A double lookup of an int32 entry fails and leaves the output as it was.
    EXPECT_FALSE(reader.FindDouble("I", &number)) << "of another type";
    EXPECT_EQ(number, 0.5);
}

TEST(ChunkParser, ReadsFloatsShortsAndSkipsUnknownTags)
{
    // A short takes two big-endian bytes and two of padding; the unknown 'x' entry carries no
    // value, so L is read right after its name.
    const std::vector<unsigned char> data = {1,   1,   1,   1,                         // header
                                             'f', '_', 'F', 0, 0x3F, 0xC0, 0x00, 0x00, // F = 1.5f
                                             's', '_', 'S', 0, 0x12, 0x34, 0,    0,    // S = 0x1234
                                             'x', '_', 'X', 0,                         // unknown: no value follows
                                             'l', '_', 'L', 0, 0,    0,    0,    42};  // L = 42
    ChunkBuffer buffer(data, static_cast<int32_t>(data.size()));
    AAX_CChunkDataParser parser;
    ASSERT_TRUE(parser.LoadChunk(buffer.chunk()));
    const auto& values = parser.Values();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].mDataType, AAX_CChunkDataParser::eDataType_Float);
    float f = 0.0f;
    // A float entry keeps its raw bits in mIntValue.
    const auto bits = static_cast<uint32_t>(values[0].mIntValue);
    std::memcpy(&f, &bits, sizeof(f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(values[1].mDataType, AAX_CChunkDataParser::eDataType_Int16);
    EXPECT_EQ(values[1].mIntValue, 0x1234);
    EXPECT_EQ(values[2].mDataType, AAX_CChunkDataParser::eDataType_Unknown);
    EXPECT_STREQ(values[2].mDataName.Get(), "X");
    int32_t l = 0;
    EXPECT_TRUE(parser.FindInt32("L", &l));
    EXPECT_EQ(l, 42);
}

TEST(ChunkParser, FindingInStoredOrderScansEachEntryOnceAndWrapsAround)
{
    AAX_CChunkDataParser parser;
    for (const char* name : {"A", "B", "C", "D"})
        parser.AddInt32(name, 0);
    // Each search starts just after the last hit and goes round from the end to the start, looking
    // at each entry at most once.
    EXPECT_EQ(parser.FindName("A"), 0);
    EXPECT_EQ(parser.FindName("B"), 1);
    EXPECT_EQ(parser.FindName("C"), 2);
    EXPECT_EQ(parser.FindName("A"), 0) << "wraps around after a later name";
    EXPECT_EQ(parser.FindName("D"), 3);
    EXPECT_EQ(parser.FindName("D"), 3) << "the last hit again";
    // A miss after looking at all four gives -1.
    EXPECT_EQ(parser.FindName("Z"), -1);

    parser.AddInt32("A", 1); // a name added twice is stored twice
    int32_t value = -1;
    EXPECT_TRUE(parser.FindInt32("A", &value));
    EXPECT_EQ(value, 0) << "the miss started the search over";
    EXPECT_TRUE(parser.FindInt32("A", &value));
    EXPECT_EQ(value, 1) << "the search goes on after the last hit";
    // Clear drops the entries and resets the version to -1.
    parser.Clear();
    EXPECT_EQ(parser.FindName("A"), -1);
    EXPECT_EQ(parser.ChunkVersion(), -1);
}
} // namespace

TEST(ChunkParser, WritesBackTheFloatsAndShortsItRead)
{
    const std::vector<unsigned char> data = {1,   1,   1,   1,                         // header
                                             'f', '_', 'F', 0, 0x3F, 0xC0, 0x00, 0x00, // F = 1.5f
                                             's', '_', 'S', 0, 0x12, 0x34, 0,    0,    // S = 0x1234
                                             'l', '_', 'L', 0, 0,    0,    0,    42};  // L = 42
    ChunkBuffer read(data, static_cast<int32_t>(data.size()));
    AAX_CChunkDataParser parser;
    ASSERT_TRUE(parser.LoadChunk(read.chunk()));
    // The size read back, 28 bytes, shows each float and short kept its own width.
    ASSERT_EQ(parser.GetChunkDataSize(), static_cast<int32_t>(data.size()));

    ChunkBuffer written(data.size());
    ASSERT_EQ(parser.GetChunkData(written.chunk()), AAX_SUCCESS);
    // Written out again, every entry keeps its type and its bytes.
    EXPECT_EQ(written.Data(), data);
}
