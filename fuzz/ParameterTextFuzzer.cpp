// Texts typed for a parameter, by the user in the editor or through a host's text field: any
// UTF-8 bytes. Reading them must be defined behaviour, and the normalised value a host gets back
// must never leave a record outside its range or without a number when the host sets it.
#include "FuzzSupport.h"
#include "ProcessorHarness.h"

#include "processor/CvZunMusicAudioProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
// Strict UTF-8 (no overlong forms, surrogates or code points beyond U+10FFFF), as a text field
// produces it; the framework's own check lets overlong forms through.
bool isStrictUtf8(const std::string& bytes)
{
    for (std::size_t i = 0; i < bytes.size();)
    {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int length = lead < 0x80         ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > bytes.size())
            return false;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        static constexpr char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zunfuzz::initialiseJuce();
    zunfuzz::sharedProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& p = zunfuzz::sharedProcessor();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A host hands a NUL-terminated byte string, which the framework's wrapper takes byte by
    // byte. The editor's label only ever holds valid text, so only valid UTF-8 is typed there.
    const juce::String fromHost(bytes.c_str());
    const std::string untilNul(bytes.c_str());
    const auto typed = isStrictUtf8(untilNul) ? juce::String(juce::CharPointer_UTF8(untilNul.c_str())) : fromHost;

    struct Binding
    {
        HostParameter* host;
        ProcessorParameter& record;
    };
    const Binding bindings[] = { { p.hostDistance, p.distanceParameter },
                                 { p.hostDistanceAtt, p.distanceAttParameter },
                                 { p.hostGain, p.gainParameter } };

    for (const bool imperial : { true, false })
    {
        for (const auto& binding : bindings)
        {
            binding.record.useImperial.store(imperial);
            (void)binding.record.textToValue(typed);

            for (const auto* text : { &typed, &fromHost })
            {
                binding.host->setValue(binding.host->getValueForText(*text));
                zunfuzz::requireWithinRange(binding.record);
            }
        }
    }
    return 0;
}
