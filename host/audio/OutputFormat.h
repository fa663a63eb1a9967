#pragma once

#include <string>

// The audio file format an output's name asks for: the container from its extension (.wav, .aif,
// .aiff, .caf, .w64, .flac, .ogg) and the sample format from the container's default or from the
// options sox names (-b 16|24|32, -e signed-integer|floating-point). A name that says nothing
// zunhost writes, or a sample format its container cannot hold, is refused before any work.
class OutputFormat
{
public:
    // bits 0 and an empty encoding take the container's default: 32-bit float, but 24-bit
    // integers for FLAC and Vorbis for Ogg. Throws HostError naming the problem.
    static OutputFormat forPath(const std::string& path, int bits = 0, const std::string& encoding = {});

    // 32-bit float WAV (RF64 when it grows too long), whatever the name.
    static OutputFormat floatWav(const std::string& path);

    // Throws HostError when the format cannot hold this many channels at this rate.
    void checkHolds(int numChannels, double sampleRate) const;

    int sndfileFormat() const noexcept { return format; }
    bool isWav() const noexcept;
    bool isInteger() const noexcept;

    // "32-bit float WAV", "24-bit FLAC", ...
    const std::string& description() const noexcept { return text; }

    struct Container;

private:
    OutputFormat(std::string path, int sndfileFormat, std::string description);
    static OutputFormat choose(const std::string& path, const Container& container, int bits,
                               const std::string& encoding);

    std::string path;
    int format = 0;
    std::string text;
};
