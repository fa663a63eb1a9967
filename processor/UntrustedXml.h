#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// The gate for XML from outside (a saved state, the settings file, the update feed) before the
// framework's reader sees it. That reader loops forever, reads past its buffer or recurses
// without bound on some damaged or hostile documents. A text passes only when it is well-formed
// UTF-8 XML, as checked by expat, with no document type declaration (so no entities of its own),
// no element deeper than maxDepth, no more than maxBytes bytes, and no processing instruction
// inside an element that the reader would hang on (one followed by text). White space before the
// document is allowed, as the framework's reader allows it.
// A document that may be written back by the framework (the settings file, the state) passes
// only under stricter rules as well: no processing instruction inside an element, and no element
// after text that the framework cannot write back on one line (one with more than one attribute
// or with an element inside).
class UntrustedXml
{
public:
    enum class WriteBack
    {
        possible, // the framework may write the document out again
        never     // read only, as the update feed
    };

    struct Limits
    {
        std::size_t maxBytes;
        int maxDepth;
        WriteBack writeBack = WriteBack::possible;
    };

    // Far beyond any document of ours, far below what the framework's recursion can bear.
    static constexpr Limits defaultLimits { 64 * 1024, 64, WriteBack::possible };

    // The text is exactly the given bytes: a zero byte among them fails the check.
    static bool isSafe(const char* utf8, std::size_t numBytes, Limits limits = defaultLimits);
    static bool isSafe(const juce::String& text, Limits limits = defaultLimits);

    // Whether the framework's reader may be handed the text just to learn whether it is XML, as its
    // properties file does with every value it saves: the text passes the check, or it is
    // well-formed UTF-8 in which that reader finds no element to start.
    static bool isSafeToTry(const juce::String& text, Limits limits = defaultLimits);

    // The framework's document element of a text that passes the check; nothing otherwise.
    static std::unique_ptr<juce::XmlElement> parse(const juce::String& text, Limits limits = defaultLimits);
};
