#pragma once

#include <string>

// The audio file format an output's name asks for: the container from its extension (.wav, .aif,
// .aiff, .caf, .w64, .flac, .ogg) or from a type given apart (-t flac: needed for standard output,
// "-"), and the sample format from the container's default or from the options audio tools name
// (-b 16|24|32, -e signed-integer|floating-point). A name that says nothing zunhost writes, or a
// sample format its container cannot hold, is refused before any work.
class OutputFormat
{
public:
    // bits 0 and an empty encoding take the container's default: 32-bit float, but 24-bit
    // integers for FLAC and Vorbis for Ogg; a type (an extension without its dot) overrides the
    // name's extension. Throws HostError naming the problem.
    static OutputFormat forPath(const std::string& path, int bits = 0, const std::string& encoding = {},
                                const std::string& type = {});

    // 32-bit float WAV (RF64 when it grows too long), whatever the name.
    static OutputFormat floatWav(const std::string& path);

    // Throws HostError when the format cannot hold this many channels at this rate.
    void checkHolds(int numChannels, double sampleRate) const;

    int sndfileFormat() const noexcept { return format; }
    bool isWav() const noexcept;

    // The size of integer samples, 0 for float samples and codecs.
    int integerBits() const noexcept;

    // Whether the format can be written in one pass, never going back, as a pipe takes it.
    bool streams() const noexcept;

    // "32-bit float WAV", "24-bit FLAC", ...
    const std::string& description() const noexcept { return text; }

    // "WAV", "FLAC", ...
    std::string containerName() const;

    // The formats that can be written to a pipe, and how to ask for them: "FLAC (-t flac) or ...".
    static std::string streamingFormats();

    // The types -t takes: "wav, aif, ... or ogg".
    static std::string types();

    struct Container;

private:
    OutputFormat(std::string name, const Container& container, int sndfileFormat, std::string description);
    static OutputFormat choose(const std::string& name, const Container& container, int bits,
                               const std::string& encoding);

    std::string name; // the output as messages name it
    const Container* container = nullptr;
    int format = 0;
    std::string text;
};
