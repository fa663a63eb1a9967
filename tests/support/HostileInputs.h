#pragma once

#include <string>

// Inputs that once hung the framework's XML reader, made it read past its buffer or overflowed the
// stack, each kept as it was found (byte for byte where bytes matter).
namespace HostileInputs
{
// State blobs: magic "VC2!", length field, text.
inline const std::string stateCharacterReferenceAtTheEnd { "VC2!\x06\x00\x00\x00<a>&#x", 14 };
inline const std::string stateQuoteThenLeadByte { "VC2!\x07\x00\x00\x00<a b=\"\xcf", 15 };
inline const std::string stateProcessingInstructionThenText { "VC2!\x08\x00\x00\x00<a><?\?>x", 16 };

// Settings files.
inline const std::string settingsProcessingInstructionThenText { "<PROPERTIES><?\?>x" };
// Read back as one line, the value's element after text makes the framework write a null line break.
inline const std::string settingsElementInsideOneAfterText {
    "<PROPERTIES><VALUE name=\"units\"><a>t<b><c/></b></a></VALUE></PROPERTIES>"
};
inline const std::string settingsMostlyFF {
    "\xbc\x3f\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x06\xff\xff\xff\xff"
    "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x24"
    "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x4e\x4e\x4e\x31\xff\xff\xff\xff\xff\xff\xff\xff\xff"
    "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x06\xff\xff\xff\xff"
    "\xff\xff\xff\xff\xff\xd9\xd9\xd9\xd9\xd9\xd9\xd9\xd9\xd9\xd9\xd9\xd9\xd9\xd9\xd9\xd9\xd9\xd9\xd9"
    "\xd9\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
    "\xff\x3f\xee\x3f\x3f\x3f\x3f\xbe",
    152
};

// Documents any of the three readers may be given.
inline const std::string processingInstructionThenText { "<a><?\?>x" };
inline const std::string selfReferencingEntity { "<!DOCTYPE r [<!ENTITY a \"&a;\">]><r>&a;</r>" };

// Elements nested the given number of levels deep.
inline std::string nested(int depth, const std::string& tag = "a")
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<" + tag + ">";
    for (int i = 0; i < depth; ++i)
        text += "</" + tag + ">";
    return text;
}

// A feed whose version has an exponent too long for an int.
inline const std::string feedHugeExponent {
    "<corvath_zunmusic><version>1.0.1e4294967297</version><download_url/></corvath_zunmusic>"
};
} // namespace HostileInputs
