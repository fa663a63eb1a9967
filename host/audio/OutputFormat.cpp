/*
 * Picks the libsndfile format for an output from its extension or a -t type, and from the -b and
 * -e options. A fixed table maps each extension to a container with its major format and defaults.
 * forPath finds the row, and choose checks the options and joins the major format with a sample
 * subtype. It then asks sf_format_check whether the container takes those samples. checkHolds
 * later tests the real channel count and rate, and the accessors read the chosen format back.
 */
#include "OutputFormat.h"

#include "HostError.h"
#include "StandardStream.h"
#include "TextList.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <vector>

struct OutputFormat::Container
{
    const char* extension;
    int major;
    const char* name;
    bool hasSampleFormats; // false: the codec decides (Vorbis)
    bool defaultFloat;     // 32-bit float, else 24-bit integers
    bool streams;          // written in one pass: no header to complete at the end
};

namespace
{
using Container = OutputFormat::Container;

// RF64 for .wav: written as a plain WAV file while the audio fits one (see AudioFileWriter).
constexpr std::array<Container, 7> containers { {
    { ".wav", SF_FORMAT_RF64, "WAV", true, true, false },
    { ".aif", SF_FORMAT_AIFF, "AIFF", true, true, false },
    { ".aiff", SF_FORMAT_AIFF, "AIFF", true, true, false },
    { ".caf", SF_FORMAT_CAF, "CAF", true, true, false },
    { ".w64", SF_FORMAT_W64, "W64", true, true, false },
    { ".flac", SF_FORMAT_FLAC, "FLAC", true, false, true },
    { ".ogg", SF_FORMAT_OGG, "Ogg Vorbis", false, false, true },
} };

// libsndfile's limit.
constexpr int maxChannels = 1024;

// Extensions keep their dots and table order, as in ".wav, .aif", for messages about an unknown
// extension.
std::string knownExtensions()
{
    std::string list;
    for (const auto& container : containers)
        list += std::string(list.empty() ? "" : ", ") + container.extension;
    return list;
}

std::string lower(std::string text)
{
    // The cast to unsigned char keeps std::tolower defined for bytes above 127 where char is
    // signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Asks libsndfile whether it accepts this format, channel count and rate together, without
// touching any file.
bool holds(int sndfileFormat, int numChannels, int sampleRate)
{
    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = numChannels;
    info.format = sndfileFormat;
    return sf_format_check(&info) != 0;
}

int subtype(int bits, bool floating)
{
    if (floating)
        return SF_FORMAT_FLOAT;

    // Any other size gives 32-bit integers; choose has already refused sizes other than 0, 16, 24
    // and 32, and passes 0 only with floats.
    switch (bits)
    {
        case 16: return SF_FORMAT_PCM_16;
        case 24: return SF_FORMAT_PCM_24;
        default: return SF_FORMAT_PCM_32;
    }
}
} // namespace

// The container is kept by address; forPath and floatWav pass rows of the static table, which
// outlive every format.
OutputFormat::OutputFormat(std::string nameIn, const Container& containerIn, int sndfileFormat,
                           std::string descriptionIn)
    : name(std::move(nameIn)),
      container(&containerIn),
      format(sndfileFormat),
      text(std::move(descriptionIn))
{
}

OutputFormat OutputFormat::forPath(const std::string& path, int bits, const std::string& encoding,
                                   const std::string& type)
{
    const auto name = StandardStream::outputName(path);

    if (StandardStream::isNamedBy(path) && type.empty())
        throw HostError("cannot write standard output: give its format with -t (" + types() + "); a pipe takes only "
                        + streamingFormats());

    // Path "Take.WAV" gives ".wav"; "-t FLAC" and "-t .flac" both give ".flac", since a leading
    // dot is dropped before one is added. A given type wins over the path's extension.
    const auto extension = type.empty() ? lower(std::filesystem::path(path).extension().string())
                                        : "." + lower(type.substr(type.rfind('.', 0) == 0 ? 1 : 0));
    const auto* container = std::find_if(containers.begin(), containers.end(),
                                         [&](const Container& each) { return extension == each.extension; });

    if (container == containers.end() && !type.empty())
        throw HostError("-t " + type + ": not a format zunhost writes (" + types() + ")");

    if (container == containers.end())
        throw HostError("cannot write " + name + ": "
                        + (extension.empty() ? std::string("the name has no extension to tell the format")
                                             : "'" + extension + "' is not a format zunhost writes")
                        + " (" + knownExtensions() + ")");

    return choose(name, *container, bits, encoding);
}

OutputFormat OutputFormat::floatWav(const std::string& path)
{
    // The first row is WAV, and size 0 with no encoding picks its default, 32-bit float.
    return choose(StandardStream::outputName(path), containers.front(), 0, {});
}

std::string OutputFormat::types()
{
    std::vector<std::string> list;

    // Adding one skips the dot, so the types read as -t takes them: wav, aif and so on.
    for (const auto& container : containers)
        list.emplace_back(container.extension + 1);

    return TextList::either(list);
}

std::string OutputFormat::streamingFormats()
{
    std::vector<std::string> formats;

    for (const auto& container : containers)
        if (container.streams)
            formats.push_back(std::string(container.name) + " (-t " + (container.extension + 1) + ")");

    return TextList::either(formats);
}

OutputFormat OutputFormat::choose(const std::string& name, const Container& chosenContainer, int bits,
                                  const std::string& encoding)
{
    const auto* container = &chosenContainer;

    if (!encoding.empty() && encoding != "signed-integer" && encoding != "floating-point")
        throw HostError("-e " + encoding + ": the encoding is signed-integer or floating-point");

    if (bits != 0 && bits != 16 && bits != 24 && bits != 32)
        throw HostError("-b " + std::to_string(bits) + ": the sample size is 16, 24 or 32 bits");

    // Ogg takes no -b or -e; its format is the container with the Vorbis codec.
    if (!container->hasSampleFormats)
    {
        if (bits != 0 || !encoding.empty())
            throw HostError("cannot write " + name + ": " + container->name
                            + " has no sample format to choose (leave out -b and -e)");
        return { name, *container, container->major | SF_FORMAT_VORBIS, container->name };
    }

    // A size alone keeps the container's float where it is 32 bits; integers alone are 24 bits.
    const bool floating =
        encoding.empty() ? container->defaultFloat && (bits == 0 || bits == 32) : encoding == "floating-point";
    // WAV with no options: float, 32 bits. WAV with -b 16: defaultFloat needs 0 or 32, so 16-bit
    // integers. FLAC with no options: defaultFloat is false, so 24-bit integers. "-e
    // floating-point -b 24" is refused below.
    const int size = bits != 0 ? bits : floating ? 32 : 24;

    if (floating && size != 32)
        throw HostError("cannot write " + name + ": floating-point samples have 32 bits, not " + std::to_string(size));

    // The description, such as "24-bit FLAC", is what checkHolds names in its message.
    const OutputFormat chosen(name, *container, container->major | subtype(size, floating),
                              std::to_string(size) + "-bit " + (floating ? "float " : "") + container->name);

    // libsndfile knows which container holds which samples (FLAC: no float, and integers only up
    // to 24 bits here).
    if (!holds(chosen.format, 1, 48000))
        throw HostError("cannot write " + name + ": a " + container->name + " file cannot hold " + std::to_string(size)
                        + "-bit " + (floating ? "floating-point" : "integer") + " samples");

    return chosen;
}

void OutputFormat::checkHolds(int numChannels, double sampleRate) const
{
    // The rate is truncated, so 44100.9 Hz is checked as 44100; a rate below 1 or beyond int's
    // range becomes 0, which fails every check.
    const int rate = sampleRate >= 1.0 && sampleRate <= 0x7FFFFFFF ? static_cast<int>(sampleRate) : 0;

    if (numChannels >= 1 && numChannels <= maxChannels && rate > 0 && holds(format, numChannels, rate))
        return;

    // Every count from 1 to maxChannels is tried at this rate to tell the user what would fit;
    // with rate 0 the list stays empty and no counts are given.
    std::vector<int> held;

    for (int count = 1; count <= maxChannels && rate > 0; ++count)
        if (holds(format, count, rate))
            held.push_back(count);

    throw HostError("cannot write " + name + ": a " + text + " file cannot hold " + std::to_string(numChannels)
                    + " channels at " + std::to_string(static_cast<long long>(sampleRate)) + " Hz"
                    + (held.empty() ? std::string() : " (it holds " + TextList::numbers(held) + " channels)"));
}

bool OutputFormat::isWav() const noexcept
{
    // Only the .wav row uses RF64, so this holds for WAV outputs alone, whatever their samples.
    return (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64;
}

bool OutputFormat::streams() const noexcept
{
    return container->streams;
}

std::string OutputFormat::containerName() const
{
    return container->name;
}

int OutputFormat::integerBits() const noexcept
{
    // Float and Vorbis formats give 0.
    switch (format & SF_FORMAT_SUBMASK)
    {
        case SF_FORMAT_PCM_16: return 16;
        case SF_FORMAT_PCM_24: return 24;
        case SF_FORMAT_PCM_32: return 32;
        default: return 0;
    }
}
