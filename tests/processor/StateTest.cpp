/*
 * Checks how the processor writes and restores its state blob: an 8-byte header holding a magic
 * and a length field, each stored lowest byte first, then the XML text, then a terminating zero
 * byte. The helpers below build such blobs by hand, so a test can give setStateInformation exact
 * bytes, framed correctly or not. Each test then compares the processor's three parameter values,
 * and the changes it announces to listeners, with fixed expectations. AppliesTheRestoreRules
 * builds a new processor for each case, so no case sees another case's restore.
 */
#include "ProcessorFixture.h"
#include "tests/support/HostileInputs.h"
#include "tests/support/ListenerRecorder.h"

#include <cstring>
#include <vector>

namespace
{
// The text a fresh processor writes, 153 bytes long; the byte comparison below also fixes the
// order of its six attributes.
const char* const freshText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Root version=\"2\" id=\"Zun001\" "
                              "distance=\"27.4320011138916\" usUnits=\"1\" distanceAtt=\"1.5\" "
                              "gain=\"1.000000238418579\"/>";

// A blob framed as the processor frames it: magic, length field, text, terminating zero.
std::vector<char> blob(const std::string& text, int lengthField, juce::uint32 magic = 0x21324356)
{
    // Eight header bytes: the magic fills bytes 0 to 3 and the length field fills bytes 4 to 7,
    // each lowest byte first.
    std::vector<char> bytes(8);
    for (int i = 0; i < 4; ++i)
    {
        // Shifting by 8*i picks byte i counted from the low end. The length goes through uint32,
        // so a negative field keeps its two's-complement bits: -5 is written as fb ff ff ff.
        bytes[static_cast<size_t>(i)] = static_cast<char>((magic >> (8 * i)) & 0xff);
        bytes[static_cast<size_t>(4 + i)] =
            static_cast<char>((static_cast<juce::uint32>(lengthField) >> (8 * i)) & 0xff);
    }
    // The length field is not checked against the text, so callers can frame a text with a length
    // that is zero, negative or past the end.
    bytes.insert(bytes.end(), text.begin(), text.end());
    // Neither the length field nor the text counts this terminating zero.
    bytes.push_back(0);
    return bytes;
}

// A correctly framed blob: the length field is the text's byte count, without the trailing zero.
std::vector<char> blob(const std::string& text)
{
    return blob(text, static_cast<int>(text.size()));
}

// Raw bytes with no header and no trailing zero, so the restore receives the text exactly as
// given.
std::vector<char> bytesOf(const std::string& text)
{
    return { text.begin(), text.end() };
}

// Wraps the attributes in the same declaration and Root element the processor writes; the caller
// supplies version and id.
std::string rootWith(const std::string& attributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Root " + attributes + "/>";
}
} // namespace

class StateBlob : public ProcessorFixture
{
protected:
    void restore(const std::vector<char>& bytes)
    {
        // The size passed covers the whole vector, trailing zero included.
        processor->setStateInformation(bytes.data(), static_cast<int>(bytes.size()));
    }

    // The three values a restore can change, which the tests compare exactly.
    struct Values
    {
        double distance;
        double distanceAtt;
        double gain;
    };
    Values values() const
    {
        return { processor->distanceParameter.value.load(), processor->distanceAttParameter.value.load(),
                 processor->gainParameter.value.load() };
    }
};

TEST_F(StateBlob, OfAFreshProcessorIsTheExact162Bytes)
{
    juce::MemoryBlock data;
    // The block starts with 8 bytes of its own. The 162-byte size checked below shows that
    // getStateInformation replaces the contents rather than appending to them.
    data.append("leftover", 8);
    processor->getStateInformation(data);

    const auto expected = blob(freshText);
    ASSERT_EQ(expected.size(), 162u);
    ASSERT_EQ(data.getSize(), 162u);
    // On a mismatch, the message shows the 153 text bytes that follow the header.
    EXPECT_EQ(std::memcmp(data.getData(), expected.data(), expected.size()), 0)
        << juce::String::fromUTF8(static_cast<const char*>(data.getData()) + 8, 153);
    const auto* bytes = static_cast<const unsigned char*>(data.getData());
    // Bytes 0 and 3 hold the low and high bytes of the magic, so the magic is stored lowest byte
    // first.
    EXPECT_EQ(bytes[0], 0x56);
    EXPECT_EQ(bytes[3], 0x21);
    // 153 is 0x99, so the length field counts only the text, not the header or the trailing zero.
    EXPECT_EQ(bytes[4], 0x99);
    EXPECT_EQ(bytes[5], 0x00);
}

TEST_F(StateBlob, RecordsMetricUnitsAsZeroButRestoringLeavesUnitsAlone)
{
    processor->setUnitSystem(UnitSystem::Metric);
    juce::MemoryBlock data;
    processor->getStateInformation(data);
    // Skips the 8-byte header and drops the trailing zero: 162 - 8 - 1 leaves the 153 text bytes.
    const auto text =
        juce::String::fromUTF8(static_cast<const char*>(data.getData()) + 8, static_cast<int>(data.getSize()) - 9);
    EXPECT_TRUE(text.contains(" usUnits=\"0\" "));

    restore(blob(freshText)); // says usUnits="1"
    // The blob says usUnits is 1, yet the unit system stays Metric: the attribute is written but
    // not applied.
    EXPECT_EQ(processor->unitSystem.load(), UnitSystem::Metric);
}

TEST_F(StateBlob, RoundTripsExactly)
{
    // The values are set through the host parameters in normalised form, so the round trip covers
    // the path a host uses.
    processor->hostDistance->setValue(0.37f);
    processor->hostDistanceAtt->setValue(0.81f);
    processor->hostGain->setValue(0.66f);
    const auto before = values();
    juce::MemoryBlock data;
    processor->getStateInformation(data);

    // Other values are set first, so equality afterwards shows that the restore brought the saved
    // ones back.
    processor->hostDistance->setValue(0.1f);
    processor->hostDistanceAtt->setValue(0.1f);
    processor->hostGain->setValue(0.1f);
    processor->setStateInformation(data.getData(), static_cast<int>(data.getSize()));

    const auto after = values();
    // The test uses exact equality: writing and reading the text must lose no precision.
    EXPECT_EQ(after.distance, before.distance);
    EXPECT_EQ(after.distanceAtt, before.distanceAtt);
    EXPECT_EQ(after.gain, before.gain);
}

TEST_F(StateBlob, RestoresThroughTheHostParameters)
{
    restore(blob(rootWith("version=\"2\" id=\"Zun001\" distance=\"100\" distanceAtt=\"6\" gain=\"0.5\"")));

    // The expected values are not exactly 0.5 and 100, because the restore sets them through the
    // host parameters' float normalised values, and that float rounding reaches the stored
    // doubles.
    EXPECT_EQ(processor->gainParameter.value.load(), 0.5000001192092896);
    EXPECT_EQ(processor->distanceAttParameter.value.load(), 6.0);
    EXPECT_EQ(processor->distanceParameter.value.load(), 100.00000762939453);
    // The host reads back the normalised values the restore set.
    EXPECT_EQ(processor->hostGain->getValue(), static_cast<float>(processor->gainParameter.toNormalised(0.5)));
    // The expected value puts 6 at the square root of its share of a 0 to 18 range; 18 is the top
    // that the clamping case shows.
    EXPECT_EQ(processor->hostDistanceAtt->getValue(), static_cast<float>(std::sqrt(6.0 / 18.0)));
}

TEST_F(StateBlob, AppliesTheRestoreRules)
{
    // A fresh processor's values; a case that expects these shows the restore changed nothing.
    const Values fresh { 27.4320011138916, 1.5, 1.000000238418579 };
    struct Case
    {
        const char* name;
        std::vector<char> bytes;
        Values expected;
        // Whether the restore announces exactly one change to listeners; false when the blob is
        // refused before any value could be applied.
        bool announced;
    };
    const std::string full = "id=\"Zun001\" distance=\"50\" distanceAtt=\"3\" gain=\"2\"";
    auto truncated = blob(freshText);
    // Keeps only the 8 header bytes, so the length field promises text that is absent.
    truncated.resize(8);
    auto longLength = blob(rootWith("version=\"2\" " + full));
    // Overwrites the two low bytes of the length field. The text is short enough for its upper two
    // bytes to be zero, so the field reads 0x7fff, or 32767, well past the blob's end.
    longLength[4] = static_cast<char>(0xff);
    longLength[5] = static_cast<char>(0x7f);

    // What 50, 2 and 3 become after passing through the float host parameters.
    const double fifty = 49.999996185302734;
    const double two = 2.000000476837158;
    const double three = 3.000000238418579;
    // Bad framing, or text that is refused or does not parse, changes nothing and announces
    // nothing. A parsed text announces once even when no value is applied. The id must match
    // exactly, including case, and a version of 0 or no version applies nothing. The tag name is
    // not checked, and version 1 skips distanceAtt. Missing attributes keep their values,
    // out-of-range values are clamped, text without a number reads as 0, and NaN is skipped.
    const Case cases[] = {
        { "bad magic", blob(freshText, 153, 0x21324357), fresh, false },
        { "short blob", truncated, fresh, false },
        { "length field zero", blob(freshText, 0), fresh, false },
        { "negative length field", blob(freshText, -5), fresh, false },
        { "empty text", blob("", 10), fresh, false },
        { "not XML", blob("version=2 id=Zun001"), fresh, false },
        { "length field past the end", longLength, { fifty, three, two }, true },
        { "other id", blob(rootWith("version=\"2\" id=\"Zun002\" distance=\"50\"")), fresh, true },
        { "id in other case", blob(rootWith("version=\"2\" id=\"zun001\" distance=\"50\"")), fresh, true },
        { "version 0", blob(rootWith("version=\"0\" " + full)), fresh, true },
        { "no version", blob(rootWith(full)), fresh, true },
        { "version 1 ignores distanceAtt", blob(rootWith("version=\"1\" " + full)), { fifty, 1.5, two }, true },
        { "version 2x counts as 2", blob(rootWith("version=\"2x\" " + full)), { fifty, three, two }, true },
        { "other tag name", blob("<State version=\"2\" " + full + "/>"), { fifty, three, two }, true },
        { "missing values stay",
          blob(rootWith("version=\"2\" id=\"Zun001\" gain=\"2\"")),
          { fresh.distance, 1.5, two },
          true },
        { "values beyond the range are clamped",
          blob(rootWith("version=\"2\" id=\"Zun001\" distance=\"200\" distanceAtt=\"40\" gain=\"1e9\"")),
          { 152.4000000006, 18.0, 10.0 },
          true },
        { "values without a number read 0",
          blob(rootWith("version=\"2\" id=\"Zun001\" distance=\"far\" gain=\"x\"")),
          { 0.0, 1.5, 0.0 },
          true },
        { "values below zero restore the bottom",
          blob(rootWith("version=\"2\" id=\"Zun001\" distance=\"-3\" distanceAtt=\"-1\" gain=\"-0.5\"")),
          { 0.0, 0.0, 0.0 },
          true },
        { "not-a-number values are ignored",
          blob(rootWith("version=\"2\" id=\"Zun001\" distance=\"nan\" distanceAtt=\"NaN\" gain=\"-nan\"")), fresh,
          true },
        // Numbers too long for an int once wrapped around: 1e4294967297 read as 10.
        { "huge exponents and versions give the end of the range",
          blob(rootWith("version=\"4294967298\" id=\"Zun001\" distance=\"1e4294967297\" distanceAtt=\"1e2147483648\" "
                        "gain=\"-1e2147483648\"")),
          { 152.4000000006, 18.0, 0.0 },
          true },
        // Texts the framework's reader must never see: each once hung the session load, read past
        // the blob or overflowed the stack. They fail like any text that does not parse.
        { "a character reference cut short at the end of the blob",
          bytesOf(HostileInputs::stateCharacterReferenceAtTheEnd), fresh, false },
        { "a quote then a lead byte at the end of the blob", bytesOf(HostileInputs::stateQuoteThenLeadByte), fresh,
          false },
        { "a processing instruction then text", bytesOf(HostileInputs::stateProcessingInstructionThenText), fresh,
          false },
        { "a self-referencing entity", blob(HostileInputs::selfReferencingEntity), fresh, false },
        { "elements nested 40,000 deep", blob(HostileInputs::nested(40000)), fresh, false },
        { "a state behind a document type", blob("<!DOCTYPE Root><Root version=\"2\" " + full + "/>"), fresh, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new processor for each case, so every restore starts from the fresh values and a
        // refused blob can be told apart from an applied one.
        auto candidate = std::make_unique<CvZunMusicAudioProcessor>(settingsFolder());
        ListenerRecorder announcements;
        candidate->addListener(&announcements);
        candidate->setStateInformation(c.bytes.data(), static_cast<int>(c.bytes.size()));
        // Removed inside the iteration: the recorder is destroyed before the processor, which
        // would otherwise keep a pointer to it.
        candidate->removeListener(&announcements);

        EXPECT_EQ(candidate->distanceParameter.value.load(), c.expected.distance);
        EXPECT_EQ(candidate->distanceAttParameter.value.load(), c.expected.distanceAtt);
        EXPECT_EQ(candidate->gainParameter.value.load(), c.expected.gain);
        // ASSERT, so changes[0] is read only when exactly one change was recorded.
        ASSERT_EQ(announcements.changes.size(), c.announced ? 1u : 0u);
        if (c.announced)
        {
            const auto& details = announcements.changes[0].details;
            // The restore announces latency, parameter info and program as changed, but not
            // non-parameter state.
            EXPECT_TRUE(details.latencyChanged);
            EXPECT_TRUE(details.parameterInfoChanged);
            EXPECT_TRUE(details.programChanged);
            EXPECT_FALSE(details.nonParameterStateChanged);
        }
    }
}
