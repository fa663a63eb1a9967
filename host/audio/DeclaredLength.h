#pragma once

#include <cstdint>
#include <optional>

// How many frames an audio file's header says it holds, for the containers whose readers in
// libsndfile quietly shorten a file that ends before its header says: WAV (and RF64), AIFF, AU
// and Wave64. Empty for other files, and where the header gives no length of linear samples (a
// streamed WAV file, compressed samples). Reads the file at its offsets, leaving its position.
class DeclaredLength
{
public:
    static std::optional<std::uint64_t> framesOf(int fd);
};
