#pragma once

#include "AudioData.h"

#include <string>

// Whole audio files in memory, for inputs small enough to hold: read as AudioFileReader reads,
// written as AudioFileWriter writes.
class AudioFile
{
public:
    // Throws HostError with a one-line reason when the file cannot be read.
    static AudioData read(const std::string& path);

    // Replaces the file at path in one step; throws HostError when it cannot.
    static void write(const std::string& path, const AudioData& audio);
};
