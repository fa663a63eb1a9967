#include "OutputFormat.h"

#include "HostError.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

struct OutputFormat::Container
{
    const char* extension;
    int major;
    const char* name;
    bool hasSampleFormats; // false: the codec decides (Vorbis)
    bool defaultFloat;     // 32-bit float, else 24-bit integers
};

namespace
{
using Container = OutputFormat::Container;

// RF64 for .wav: written as a plain WAV file while the audio fits one (see AudioFileWriter).
constexpr std::array<Container, 7> containers { {
    { ".wav", SF_FORMAT_RF64, "WAV", true, true },
    { ".aif", SF_FORMAT_AIFF, "AIFF", true, true },
    { ".aiff", SF_FORMAT_AIFF, "AIFF", true, true },
    { ".caf", SF_FORMAT_CAF, "CAF", true, true },
    { ".w64", SF_FORMAT_W64, "W64", true, true },
    { ".flac", SF_FORMAT_FLAC, "FLAC", true, false },
    { ".ogg", SF_FORMAT_OGG, "Ogg Vorbis", false, false },
} };

std::string knownExtensions()
{
    std::string list;
    for (const auto& container : containers)
        list += std::string(list.empty() ? "" : ", ") + container.extension;
    return list;
}

std::string lowerExtension(const std::string& path)
{
    auto extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

int subtype(int bits, bool floating)
{
    if (floating)
        return SF_FORMAT_FLOAT;

    switch (bits)
    {
        case 16: return SF_FORMAT_PCM_16;
        case 24: return SF_FORMAT_PCM_24;
        default: return SF_FORMAT_PCM_32;
    }
}
} // namespace

OutputFormat::OutputFormat(std::string pathIn, int sndfileFormat, std::string descriptionIn)
    : path(std::move(pathIn)),
      format(sndfileFormat),
      text(std::move(descriptionIn))
{
}

OutputFormat OutputFormat::forPath(const std::string& path, int bits, const std::string& encoding)
{
    const auto extension = lowerExtension(path);
    const auto* container = std::find_if(containers.begin(), containers.end(),
                                         [&](const Container& each) { return extension == each.extension; });

    if (container == containers.end())
        throw HostError("cannot write " + path + ": "
                        + (extension.empty() ? std::string("the name has no extension to tell the format")
                                             : "'" + extension + "' is not a format zunhost writes")
                        + " (" + knownExtensions() + ")");

    return choose(path, *container, bits, encoding);
}

OutputFormat OutputFormat::floatWav(const std::string& path)
{
    return choose(path, containers.front(), 0, {});
}

OutputFormat OutputFormat::choose(const std::string& path, const Container& chosenContainer, int bits,
                                  const std::string& encoding)
{
    const auto* container = &chosenContainer;

    if (!encoding.empty() && encoding != "signed-integer" && encoding != "floating-point")
        throw HostError("-e " + encoding + ": the encoding is signed-integer or floating-point");

    if (bits != 0 && bits != 16 && bits != 24 && bits != 32)
        throw HostError("-b " + std::to_string(bits) + ": the sample size is 16, 24 or 32 bits");

    if (!container->hasSampleFormats)
    {
        if (bits != 0 || !encoding.empty())
            throw HostError("cannot write " + path + ": " + container->name
                            + " has no sample format to choose (leave out -b and -e)");
        return { path, container->major | SF_FORMAT_VORBIS, container->name };
    }

    // A size alone keeps the container's float where it is 32 bits; integers alone are 24 bits.
    const bool floating =
        encoding.empty() ? container->defaultFloat && (bits == 0 || bits == 32) : encoding == "floating-point";
    const int size = bits != 0 ? bits : floating ? 32 : 24;

    if (floating && size != 32)
        throw HostError("cannot write " + path + ": floating-point samples have 32 bits, not " + std::to_string(size));

    const OutputFormat chosen(path, container->major | subtype(size, floating),
                              std::to_string(size) + "-bit " + (floating ? "float " : "") + container->name);

    // libsndfile knows which container holds which samples (FLAC: no float, and integers only up
    // to 24 bits here).
    SF_INFO info {};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = chosen.format;

    if (!sf_format_check(&info))
        throw HostError("cannot write " + path + ": a " + container->name + " file cannot hold " + std::to_string(size)
                        + "-bit " + (floating ? "floating-point" : "integer") + " samples");

    return chosen;
}

void OutputFormat::checkHolds(int numChannels, double sampleRate) const
{
    SF_INFO info {};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = numChannels;
    info.format = format;

    if (numChannels < 1 || !(sampleRate >= 1.0 && sampleRate <= 0x7FFFFFFF) || !sf_format_check(&info))
        throw HostError("cannot write " + path + ": a " + text + " file cannot hold " + std::to_string(numChannels)
                        + " channels at " + std::to_string(info.samplerate) + " Hz");
}

bool OutputFormat::isWav() const noexcept
{
    return (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64;
}

bool OutputFormat::isInteger() const noexcept
{
    const int sub = format & SF_FORMAT_SUBMASK;
    return sub == SF_FORMAT_PCM_16 || sub == SF_FORMAT_PCM_24 || sub == SF_FORMAT_PCM_32;
}
