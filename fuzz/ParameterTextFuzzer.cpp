// Texts typed for a parameter, by the user in the editor or through a host's text field: any
// UTF-8 bytes. Reading them must be defined behaviour, and the normalised value a host gets back
// must never leave a record outside its range or without a number when the host sets it.
#include "FuzzSupport.h"

#include "processor/CvZunMusicAudioProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace
{
CvZunMusicAudioProcessor& processor()
{
    static auto* const instance = new CvZunMusicAudioProcessor;
    return *instance;
}

void requireWithinRange(const ProcessorParameter& record)
{
    const double value = record.value.load();
    if (! std::isfinite(value) || value < record.minValue || value > record.maxValue)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zunfuzz::initialiseJuce();
    processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& p = processor();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A host hands a NUL-terminated byte string, which the framework's wrapper takes byte by
    // byte. The editor's label only ever holds valid text, so only valid UTF-8 is typed there.
    const juce::String fromHost(bytes.c_str());
    const bool validText = juce::CharPointer_UTF8::isValidString(bytes.c_str(), std::numeric_limits<int>::max());
    const auto typed = validText ? juce::String(juce::CharPointer_UTF8(bytes.c_str())) : fromHost;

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
            (void) binding.record.textToValue(typed);

            for (const auto* text : { &typed, &fromHost })
            {
                binding.host->setValue(binding.host->getValueForText(*text));
                requireWithinRange(binding.record);
            }
        }
    }
    return 0;
}
