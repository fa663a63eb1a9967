#include "processor/UntrustedXml.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace
{
// What expat reports while it reads, and whether the text broke one of our own rules.
struct Screen
{
    XML_Parser parser = nullptr;
    const char* input = nullptr; // the bytes handed to expat
    int maxDepth = 0;
    bool writtenBack = true;
    // A processing instruction inside an element with nothing but white space, comments and
    // further instructions after it so far.
    bool instructionPending = false;
    int depth = 0;
    bool refused = false;
    // Text other than white space since the last tag, and for each open element whether it came
    // right after text (see onStartElement).
    bool textSinceTag = false;
    std::vector<bool> openedAfterText;

    void refuse()
    {
        refused = true;
        XML_StopParser(parser, XML_FALSE);
    }
};

Screen& screenOf(void* userData)
{
    return *static_cast<Screen*>(userData);
}

bool isXmlWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The framework writes an element that follows text as if a line of its own began there, even in
// single-line form (which its properties file uses to store a value), and then writes a null line
// break, which crashes: before a second attribute once the attributes have run long, and before
// any child element or the end tag after one. So an element after text may have one attribute at
// most and no element inside it.
void XMLCALL onStartElement(void* userData, const XML_Char*, const XML_Char** attributes)
{
    auto& screen = screenOf(userData);
    if (++screen.depth > screen.maxDepth)
        return screen.refuse();

    int numAttributes = 0;
    while (attributes[2 * numAttributes] != nullptr)
        ++numAttributes;

    const bool insideOneAfterText =
        screen.depth > 1 && screen.openedAfterText[static_cast<std::size_t>(screen.depth - 2)];
    if (screen.writtenBack && (insideOneAfterText || (screen.textSinceTag && numAttributes > 1)))
        return screen.refuse();
    screen.instructionPending = false;

    screen.openedAfterText[static_cast<std::size_t>(screen.depth - 1)] = screen.textSinceTag;
    screen.textSinceTag = false;
}

void XMLCALL onEndElement(void* userData, const XML_Char*)
{
    auto& screen = screenOf(userData);
    --screen.depth;
    screen.textSinceTag = false;
    screen.instructionPending = false;
}

// Character references, CDATA sections and text alike: the framework keeps any of them that is not
// white space as a text element.
void XMLCALL onCharacterData(void* userData, const XML_Char* text, int length)
{
    auto& screen = screenOf(userData);
    for (int i = 0; i < length && !screen.textSinceTag; ++i)
        screen.textSinceTag = !isXmlWhiteSpace(text[i]);

    // The reader steps over a processing instruction only to a '<': anything else after it, even
    // a reference to a white-space character, sends it round the same instruction for ever. So
    // the bytes as written count here, not the characters they stand for.
    if (screen.instructionPending)
    {
        const auto from = XML_GetCurrentByteIndex(screen.parser);
        const auto count = XML_GetCurrentByteCount(screen.parser);
        for (auto i = from; i >= 0 && i < from + count; ++i)
            if (!isXmlWhiteSpace(screen.input[i]))
                return screen.refuse();
    }
}

// The reader takes a CDATA section at a '<' like an element.
void XMLCALL onStartCdata(void* userData)
{
    screenOf(userData).instructionPending = false;
}

// A document type brings entities and external files; none of our documents has one.
void XMLCALL onDoctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    screenOf(userData).refuse();
}

// Entities are declared only inside a document type, which is refused already; a second guard.
void XMLCALL onEntityDeclaration(void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*)
{
    screenOf(userData).refuse();
}

// The framework's reader skips processing instructions, outside the document element and inside
// it, but loops forever on one followed by text inside an element (see onCharacterData). A
// document that may be written back has none inside an element at all.
void XMLCALL onProcessingInstruction(void* userData, const XML_Char*, const XML_Char*)
{
    auto& screen = screenOf(userData);
    if (screen.depth == 0)
        return;
    if (screen.writtenBack)
        return screen.refuse();
    screen.instructionPending = true;
}

struct ParserDeleter
{
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// Every lead byte is followed by the continuation bytes it announces. The framework steps over a
// character by its lead byte alone, so a missing one takes it past the end of the text.
bool isWellFormedUtf8(const char* text, std::size_t numBytes)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < numBytes;)
    {
        const unsigned lead = bytes[i];
        const std::size_t length = lead < 0x80 ? 1
                                 : lead < 0xc0 ? 0
                                 : lead < 0xe0 ? 2
                                 : lead < 0xf0 ? 3
                                 : lead < 0xf8 ? 4
                                               : 0;
        if (length == 0 || length > numBytes - i)
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;
        i += length;
    }
    return true;
}
} // namespace

bool UntrustedXml::isSafe(const char* utf8, std::size_t numBytes, Limits limits)
{
    if (utf8 == nullptr || numBytes > limits.maxBytes || numBytes > static_cast<std::size_t>(INT_MAX))
        return false;

    while (numBytes > 0 && isXmlWhiteSpace(*utf8))
    {
        ++utf8;
        --numBytes;
    }

    // UTF-8 whatever the document declares: the framework reads every text as UTF-8.
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate("UTF-8"));
    if (parser == nullptr)
        return false;

    Screen screen;
    screen.parser = parser.get();
    screen.input = utf8;
    screen.maxDepth = limits.maxDepth;
    screen.writtenBack = limits.writeBack == WriteBack::possible;
    screen.openedAfterText.assign(static_cast<std::size_t>(std::max(limits.maxDepth, 0)), false);

    XML_SetUserData(parser.get(), &screen);
    XML_SetElementHandler(parser.get(), onStartElement, onEndElement);
    XML_SetCharacterDataHandler(parser.get(), onCharacterData);
    XML_SetStartDoctypeDeclHandler(parser.get(), onDoctype);
    XML_SetEntityDeclHandler(parser.get(), onEntityDeclaration);
    XML_SetProcessingInstructionHandler(parser.get(), onProcessingInstruction);
    XML_SetStartCdataSectionHandler(parser.get(), onStartCdata);

    const bool wellFormed = XML_Parse(parser.get(), utf8, static_cast<int>(numBytes), XML_TRUE) == XML_STATUS_OK;
    return wellFormed && !screen.refused;
}

bool UntrustedXml::isSafe(const juce::String& text, Limits limits)
{
    // The bytes as stored, not as decoded: a damaged sequence must reach expat unchanged.
    const char* bytes = text.toRawUTF8();
    return isSafe(bytes, std::strlen(bytes), limits);
}

bool UntrustedXml::isSafeToTry(const juce::String& text, Limits limits)
{
    const char* bytes = text.toRawUTF8();
    const auto numBytes = std::strlen(bytes);
    if (isSafe(bytes, numBytes, limits))
        return true;
    if (!isWellFormedUtf8(bytes, numBytes))
        return false;

    // The reader starts an element only at a '<' past white space, as the framework judges white
    // space; on any other text it stops there and finds nothing.
    auto start = text.getCharPointer();
    start.incrementToEndOfWhitespace();
    return *start != '<';
}

std::unique_ptr<juce::XmlElement> UntrustedXml::parse(const juce::String& text, Limits limits)
{
    if (!isSafe(text, limits))
        return {};

    return juce::XmlDocument(text).getDocumentElement();
}
