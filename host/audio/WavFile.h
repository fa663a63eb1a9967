#pragma once

#include "AudioData.h"

#include <cstdint>
#include <string>
#include <vector>

// RIFF WAVE files. Reads integer PCM of 16, 24 or 32 bits and 32-bit float, plain or in the
// extensible format; writes 32-bit float, so that rendered audio loses nothing to quantisation.
class WavFile
{
public:
    // Throws HostError with a one-line reason when the file is missing, unreadable or malformed.
    static AudioData read (const std::string& path);

    // The bytes of a 32-bit float WAV file; throws HostError when the audio does not fit one.
    static std::vector<std::uint8_t> encode (const AudioData& audio);

    // Replaces the file at path in one step (see OutputFile).
    static void write (const std::string& path, const AudioData& audio);
};
