#pragma once

#include <string>
#include <vector>

// Writes interleaved-on-disk 32-bit float WAV files from per-channel sample arrays.
class FloatWavWriter
{
public:
    // channels: one array per channel, all the same length. Returns false with a reason in `error`
    // when the file cannot be written.
    static bool write(const std::string& path, const std::vector<std::vector<double>>& channels, int sampleRate,
                      std::string& error);
};
