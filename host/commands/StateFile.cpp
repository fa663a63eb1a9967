/*
 * Encodes an instance's saved chunks into the state file layout described in StateFile.h and
 * parses such a file back. Writing builds the whole byte image in memory and hands it to
 * OutputFile in one call. Reading loads the whole file through InputFile and walks it with a
 * bounds-checked cursor, so a file that is short, has too many chunks or has bytes left over fails
 * with HostError instead of reading past its end.
 */
#include "StateFile.h"

#include "HostError.h"
#include "InputFile.h"
#include "audio/OutputFile.h"

#include <cstring>
#include <iterator>

namespace
{
constexpr char magic[8] = { 'Z', 'U', 'N', 'S', 'T', 'A', 'T', 'E' };
constexpr uint32_t formatVersion = 1;
// Upper bound on the chunk count accepted when reading. It is checked before the vector is sized,
// so a corrupt count cannot force a huge allocation.
constexpr uint32_t maxChunks = 256;
// Longest chunk name stored. encode truncates names to this length, so every name it writes passes
// read's length check.
constexpr uint32_t maxNameLength = 31;

// Appends value as four little-endian bytes: 513 (0x201) becomes 01 02 00 00.
void put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Cursor over a loaded file. It keeps references to the bytes and the path, so both must outlive
// it.
class Reader
{
public:
    Reader(const std::vector<uint8_t>& bytesIn, const std::string& pathIn) : bytes(bytesIn), path(pathIn) {}

    const uint8_t* take(std::size_t count)
    {
        // Compares against the remaining size, which cannot underflow because position never
        // exceeds bytes.size(). Adding a huge count read from the file to position could overflow
        // instead.
        if (bytes.size() - position < count)
            throw HostError("corrupt state file " + path + ": it ends too soon");

        const auto* start = bytes.data() + position;
        position += count;
        return start;
    }

    uint32_t u32()
    {
        const auto* p = take(4);
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
             | static_cast<uint32_t>(p[3]) << 24;
    }

    bool atEnd() const noexcept { return position == bytes.size(); }

private:
    const std::vector<uint8_t>& bytes;
    const std::string& path;
    std::size_t position = 0;
};
} // namespace

std::vector<uint8_t> StateFile::encode(const std::vector<SavedChunk>& chunks)
{
    std::vector<uint8_t> out(std::begin(magic), std::end(magic));
    put32(out, formatVersion);
    put32(out, static_cast<uint32_t>(chunks.size()));

    // Each chunk adds 16 bytes plus its name and data. A chunk named "gain" with 3 bytes of data
    // adds 4+4+4+4+4+3 = 23 bytes after the 16-byte header.
    for (const auto& chunk : chunks)
    {
        put32(out, chunk.id);
        // The signed version is stored as its bit pattern and read casts it back, so -1 survives
        // the round trip.
        put32(out, static_cast<uint32_t>(chunk.version));
        const auto name = chunk.name.substr(0, maxNameLength);
        put32(out, static_cast<uint32_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        put32(out, static_cast<uint32_t>(chunk.data.size()));
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    }

    return out;
}

void StateFile::write(const std::string& path, const std::vector<SavedChunk>& chunks)
{
    OutputFile::write(path, encode(chunks));
}

std::vector<SavedChunk> StateFile::read(const std::string& path)
{
    const auto bytes = InputFile::read(path);
    Reader reader(bytes, path);

    // The magic is checked first, so an unrelated file gets a plain "not a state file" message
    // rather than a corruption report.
    if (std::memcmp(reader.take(sizeof(magic)), magic, sizeof(magic)) != 0)
        throw HostError(path + " is not a state file of this host");

    if (reader.u32() != formatVersion)
        throw HostError("state file " + path + " has a format this host does not know");

    const auto count = reader.u32();

    if (count > maxChunks)
        throw HostError("corrupt state file " + path + ": " + std::to_string(count) + " chunks");

    std::vector<SavedChunk> chunks(count);

    for (auto& chunk : chunks)
    {
        chunk.id = reader.u32();
        chunk.version = static_cast<int32_t>(reader.u32());
        const auto nameLength = reader.u32();

        if (nameLength > maxNameLength)
            throw HostError("corrupt state file " + path + ": a chunk name is too long");

        const auto* name = reader.take(nameLength);
        chunk.name.assign(reinterpret_cast<const char*>(name), nameLength);
        const auto size = reader.u32();
        const auto* data = reader.take(size);
        chunk.data.assign(data, data + size);
    }

    // A valid chunk list followed by extra bytes is also rejected, so the file must match its
    // header exactly.
    if (!reader.atEnd())
        throw HostError("corrupt state file " + path + ": data after the last chunk");

    return chunks;
}
