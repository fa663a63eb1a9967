/*
 * Checks UntrustedXml's gate in front of juce's XML reader against a table of texts. Each text is
 * marked as passing or failing under the default limits, and again under onlyRead limits for
 * documents that are never written back. For each text, isSafe must agree with the table for both
 * the byte form and the juce::String form. parse must return an element exactly when the text
 * passes, and that element must equal what juce::parseXML gives. Two further tests show that the
 * size and depth limits are the caller's choice, and which texts isSafeToTry lets reach parseXML.
 */
#include "processor/UntrustedXml.h"

#include "tests/support/HostileInputs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace
{
// The same state text the processor writes, so the gate must pass what a state restore receives.
const std::string stateText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Root version=\"2\" id=\"Zun001\" "
    "distance=\"27.4320011138916\" usUnits=\"1\" distanceAtt=\"1.5\" gain=\"1.000000238418579\"/>";
// A settings file in the layout of juce's properties file, holding one value.
const std::string settingsText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                 "  <VALUE name=\"units\" val=\"metric\"/>\n</PROPERTIES>\n";
const std::string feedText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corvath_zunmusic><version>1.0.3</version>"
    "<download_url>https://www.corvath.com/downloads/zunmusic</download_url></corvath_zunmusic>\n";

// A document of exactly the given size: an element padded with white space.
std::string ofSize(std::size_t size)
{
    // The start tag and end tag take 3 and 4 bytes, 7 in all, so size must be at least 7; a size
    // of 65536 adds 65529 spaces.
    std::string text = "<a>";
    text.append(size - 7, ' ');
    return text + "</a>";
}

// A document that is only read (the update feed) need not survive the framework's one-line writer.
enum class WhenOnlyRead
{
    // Under onlyRead limits, the text passes exactly when it passes the default ones.
    same,
    // Under onlyRead limits the text passes, although it fails the default ones.
    safe
};

struct Case
{
    const char* name;
    std::string text;
    bool safe;                                  // when it may be written back
    WhenOnlyRead onlyRead = WhenOnlyRead::same; // when it is only read
};

// At most 65536 bytes and 64 levels of nesting, which the limits test below shows the first two
// fields to mean, with no write-back.
constexpr UntrustedXml::Limits onlyRead { 64 * 1024, 64, UntrustedXml::WriteBack::never };

const std::string releaseNotes =
    "<corvath_zunmusic><version>1.0.3</version><download_url>x</download_url>"
    "<notes>Fixes <b>bugs</b>, see <a href=\"https://x/notes\" target=\"_blank\">notes</a>."
    "</notes></corvath_zunmusic>";
const std::string nestedList = "<corvath_zunmusic><notes>New:<ul><li>one <i>thing</i></li><li>two</li></ul></notes>"
                               "<version>1.0.3</version><download_url>x</download_url></corvath_zunmusic>";

// Texts above the blank line pass; texts below it fail under the default limits, and some of them
// pass under onlyRead. Both limits are inclusive: 64 levels and 65536 bytes pass, while 65 levels
// and 65537 bytes fail.
const Case cases[] = {
    { "a saved state", stateText, true },
    { "a settings file", settingsText, true },
    { "an update feed", feedText, true },
    { "white space before the declaration", "\n  " + feedText, true },
    { "comments, character data and references",
      "<a><!-- note --><b x='1 &amp; 2'>&lt;&#x41;&#66;</b><![CDATA[<raw>]]></a>", true },
    { "elements with attributes before text, one attribute after", "<a><b x='1' y='2'/>t<c x='1'/>u<d>v</d></a>",
      true },
    { "processing instructions outside the element", "<?xml version=\"1.0\"?><?style x?><a/><?end?>", true },
    { "another declared encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xc3\xa9</a>", true },
    { "nested as deep as allowed", HostileInputs::nested(64), true },
    { "as long as allowed", ofSize(64 * 1024), true },

    { "hangs the reader: a processing instruction then text", HostileInputs::processingInstructionThenText, false },
    { "hangs the reader: a well-formed one inside an element", "<a><?pi data?>x</a>", false },
    { "over-read: a character reference cut short", "<a>&#x", false },
    { "over-read: a quote then a lead byte", "<a b=\"\xcf", false },
    { "over-read: bytes that are not UTF-8", HostileInputs::settingsMostlyFF, false },
    { "a Latin-1 byte however declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe9</a>", false },
    { "crashes the one-line writer: an element inside one after text", HostileInputs::settingsElementInsideOneAfterText,
      false, WhenOnlyRead::safe },
    { "crashes the one-line writer: two attributes after text", "<a>&#x41;<b x='1' y='2'/></a>", false,
      WhenOnlyRead::safe },
    { "release notes with markup", releaseNotes, false, WhenOnlyRead::safe },
    { "release notes with a nested list", nestedList, false, WhenOnlyRead::safe },
    { "a processing instruction inside an element before an element",
      "<a><?pi data?> <!-- c --> <?more?>\n<b/>t<?pi?><c/></a>", false, WhenOnlyRead::safe },
    { "a processing instruction before a CDATA section and an end tag", "<a><?pi?><![CDATA[x]]><?pi?> </a>", false,
      WhenOnlyRead::safe },
    { "hangs the reader: a processing instruction, a comment, then text", "<a><?pi?><!-- c -->x</a>", false },
    { "hangs the reader: a processing instruction then a white-space reference", "<a><?pi?>&#32;<b/></a>", false },
    { "hangs the reader: a processing instruction then an entity", "<a>t<?pi?>&amp;</a>", false },
    { "stack overflow: a self-referencing entity", HostileInputs::selfReferencingEntity, false },
    { "a document type without entities", "<!DOCTYPE a><a/>", false },
    { "an external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/passwd\">]><a>&e;</a>", false },
    { "an undeclared entity", "<a>&e;</a>", false },
    { "stack overflow: nested 40,000 deep", HostileInputs::nested(40000), false },
    { "nested one deeper than allowed", HostileInputs::nested(65), false },
    { "one byte too long", ofSize(64 * 1024 + 1), false },
    { "a zero byte inside", std::string("<a>\0</a>", 8), false },
    { "two document elements", "<a/><b/>", false },
    { "an element left open", "<a><b></b>", false },
    { "empty", "", false },
    { "white space only", " \n ", false },
};

class UntrustedXmlCase : public testing::TestWithParam<Case>
{};

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    // Test names may hold only letters, digits and underscores, so every other character is
    // dropped: "a saved state" becomes "asavedstate". The stripped names must still differ from
    // one another.
    std::string name;
    for (const char* c = info.param.name; *c != 0; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}
} // namespace

TEST_P(UntrustedXmlCase, PassesOnlyWhatTheFrameworkReadsSafely)
{
    const auto& c = GetParam();
    EXPECT_EQ(UntrustedXml::isSafe(c.text.data(), c.text.size()), c.safe);
    // A text that is refused only for write-back still counts as safe to read.
    const bool safeToRead = c.safe || c.onlyRead == WhenOnlyRead::safe;
    EXPECT_EQ(UntrustedXml::isSafe(c.text.data(), c.text.size(), onlyRead), safeToRead);

    if (c.text.find('\0') != std::string::npos)
        return; // a text with a zero byte has no juce::String form

    const auto text = juce::String::fromUTF8(c.text.data(), static_cast<int>(c.text.size()));
    // The juce::String form must give the same answer as the byte form.
    EXPECT_EQ(UntrustedXml::isSafe(text), c.safe);

    // What passes reaches the framework's reader unchanged and reads exactly as it always did.
    const auto parsed = UntrustedXml::parse(text);
    EXPECT_EQ(parsed != nullptr, c.safe);
    if (parsed != nullptr)
    {
        // Passing false keeps attribute order significant, so parse must give an element equal to
        // parseXML's, attribute order included.
        EXPECT_TRUE(parsed->isEquivalentTo(juce::parseXML(text).get(), false));
    }

    // Only read, the same: what passes ends in the reader (it would hang the test otherwise).
    const auto read = UntrustedXml::parse(text, onlyRead);
    // Texts that pass only for reading, such as release notes with markup, must still parse here.
    EXPECT_EQ(read != nullptr, safeToRead);
    if (read != nullptr)
    {
        EXPECT_TRUE(read->isEquivalentTo(juce::parseXML(text).get(), false));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, UntrustedXmlCase, testing::ValuesIn(cases), caseName);

TEST(UntrustedXml, LimitsAreTheCallersToChoose)
{
    const auto deep = HostileInputs::nested(3);
    // nested(3) passes with a depth limit of 3 and fails with 2. It also fails when the size limit
    // is one byte shorter than the text.
    EXPECT_TRUE(UntrustedXml::isSafe(deep.data(), deep.size(), { 100, 3 }));
    EXPECT_FALSE(UntrustedXml::isSafe(deep.data(), deep.size(), { 100, 2 }));
    EXPECT_FALSE(UntrustedXml::isSafe(deep.data(), deep.size(), { deep.size() - 1, 3 }));
}

// The framework's properties file hands every value it saves to the reader, to learn whether it
// is XML. Whatever is safe to try must come back from the reader, element or nothing; the rest
// once hung it or made it read past the text.
TEST(UntrustedXml, TryingATextIsSafeOnlyWhenTheReaderStopsOrTheTextPasses)
{
    struct TryCase
    {
        const char* name;
        std::string text;
        bool safeToTry;
    };
    // Texts that reach no element, such as plain text or text before an angle bracket, are safe
    // because the reader stops. Markup that follows leading white space the check does not skip,
    // such as a vertical tab, is refused. Byte sequences that are not well-formed UTF-8 fail
    // wherever they appear.
    const TryCase tryCases[] = {
        { "plain text", "metric", true },
        { "empty", "", true },
        { "white space only", " \t\n", true },
        { "text before an angle bracket", "a < b", true },
        { "text before a hostile element", "x" + HostileInputs::processingInstructionThenText, true },
        { "an element that passes", " <window w=\"3\"/>", true },
        { "non-ASCII text", "\xc3\xa9t\xc3\xa9", true },

        { "hangs the reader", HostileInputs::processingInstructionThenText, false },
        { "hangs the reader past white space the check does not skip",
          "\v" + HostileInputs::processingInstructionThenText, false },
        { "over-read: a quote then a lead byte", "<a b=\"\xcf", false },
        { "over-read: a cut-short lead byte the reader takes for a tab", "\xc9", false },
        { "a stray continuation byte in plain text", "ab\x80", false },
        { "a lead byte followed by another lead byte", "a\xc3\xc3", false },
        { "an element the check refuses", "<b>bold</b> text", false },
    };

    for (const auto& c : tryCases)
    {
        SCOPED_TRACE(c.name);
        const auto text = juce::String::fromUTF8(c.text.data(), static_cast<int>(c.text.size()));
        ASSERT_EQ(UntrustedXml::isSafeToTry(text), c.safeToTry);
        // Only texts the table marks safe to try reach parseXML below.
        if (c.safeToTry)
        {
            const auto element = juce::parseXML(text);
            // The reader must find an element for exactly the texts that isSafe passes, so nothing
            // else is read as XML.
            EXPECT_EQ(element != nullptr, UntrustedXml::isSafe(text));
        }
    }
}
