/*
 * Serializes a flat list of named values into a chunk and reads one back. Add calls append
 * entries. GetChunkDataSize computes the exact byte count. GetChunkData writes a four-byte header
 * and then, for each entry, a two-character type tag, the name with its NUL padded to a multiple
 * of four, and the value big-endian in a slot padded to four. LoadChunk parses that layout into
 * the same list, after which the Find calls look names up through a cursor that remembers the last
 * hit. Doubles are held as their raw bit pattern in the integer field.
 */
#include "AAX_CChunkDataParser.h"

#include "AAX.h"
#include "AAX_CHostServices.h"
#include "AAX_Errors.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace
{
constexpr int32_t kHeaderSize = 4;
// Every chunk starts with these four bytes; LoadChunk rejects any other start.
constexpr unsigned char kHeader[kHeaderSize] = {1, 1, 1, 1};
constexpr std::size_t kMaxNameLength = 255; // tag and name, without the NUL

// Rounds up to a multiple of four: 5 gives 8 and 8 stays 8.
template <typename Int> constexpr Int RoundUpTo4(Int value) { return (value + 3) & ~Int(3); }

// The two-character prefix written before each name; a type without a tag gets none, so its name
// still starts two zeroed bytes in.
const char* TagOf(int32_t type)
{
    switch (type)
    {
    case AAX_CChunkDataParser::eDataType_Float:
        return "f_";
    case AAX_CChunkDataParser::eDataType_Int32:
        return "l_";
    case AAX_CChunkDataParser::eDataType_Double:
        return "d_";
    case AAX_CChunkDataParser::eDataType_Int16:
        return "s_";
    case AAX_CChunkDataParser::eDataType_String:
        return "r_";
    default:
        return "";
    }
}

// The padded slot a value takes: 8 for a double, the string plus its NUL rounded up (abc gives 4),
// else 4, Int16 included though it writes only 2 bytes.
int32_t ValueSlotSize(const AAX_CChunkDataParser::DataValue& value)
{
    switch (value.mDataType)
    {
    case AAX_CChunkDataParser::eDataType_Double:
        return 8;
    case AAX_CChunkDataParser::eDataType_String:
        return RoundUpTo4(static_cast<int32_t>(value.mStringValue.Length()) + 1);
    default:
        return 4;
    }
}

// Writes the low byte last, so 0x0102 in two bytes comes out as 01 02; ReadBigEndian below
// reverses it.
void WriteBigEndian(unsigned char* out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
    {
        out[i] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
}

uint64_t ReadBigEndian(const unsigned char* in, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | in[i];
    return value;
}

// memcpy moves the bit pattern without breaking aliasing rules; FromBits reverses it, and its
// static_assert keeps both sizes equal.
int64_t DoubleBits(double value)
{
    int64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

template <typename Value, typename Bits> Value FromBits(Bits bits)
{
    static_assert(sizeof(Value) == sizeof(Bits));
    Value value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Reads one entry at position p of data (size bytes); false when the entry runs past the end.
bool ReadEntry(const unsigned char* data, int64_t size, int64_t& p, AAX_CChunkDataParser::DataValue& entry)
{
    const auto* text = reinterpret_cast<const char*>(data + p);
    const std::size_t room = static_cast<std::size_t>(size - p);
    // A longer name is read as its first kMaxNameLength bytes; the byte after them is taken as its end.
    const std::size_t nameLength = strnlen(text, std::min(room, kMaxNameLength));
    if (nameLength >= room)
        return false; // no NUL before the end
    // Skips the name and its NUL to the next multiple of four: l_Gain (six characters) plus NUL
    // starting at 4 moves p to 12.
    p = RoundUpTo4(p + static_cast<int64_t>(nameLength) + 1);
    // The stored name drops the two-character tag; a name shorter than two characters becomes
    // empty.
    entry.mDataName = AAX_CString(nameLength >= 2 ? std::string(text + 2, nameLength - 2).c_str() : "");

    // p is checked against size first because the rounding above can push it past the end, for
    // example to 12 in a 10-byte chunk.
    const auto fits = [&](int64_t bytes) { return p <= size && bytes <= size - p; };
    switch (nameLength >= 1 ? text[0] : '\0')
    {
    case 'd':
        if (!fits(8))
            return false;
        entry.mDataType = AAX_CChunkDataParser::eDataType_Double;
        // The eight bytes are the double's bit pattern, kept in mIntValue the way DoubleBits
        // writes it.
        entry.mIntValue = static_cast<int64_t>(ReadBigEndian(data + p, 8));
        p += 8;
        break;
    case 'f':
    case 'l':
        if (!fits(4))
            return false;
        entry.mDataType =
            text[0] == 'f' ? AAX_CChunkDataParser::eDataType_Float : AAX_CChunkDataParser::eDataType_Int32;
        // Going through int32_t sign-extends, so bytes FF FF FF FF read back as -1.
        entry.mIntValue = static_cast<int32_t>(static_cast<uint32_t>(ReadBigEndian(data + p, 4)));
        p += 4;
        break;
    case 's':
        if (!fits(2))
            return false;
        entry.mDataType = AAX_CChunkDataParser::eDataType_Int16;
        entry.mIntValue = static_cast<int64_t>(ReadBigEndian(data + p, 2));
        // Two bytes are read but the slot is four, as ValueSlotSize counts it.
        p += 4;
        break;
    case 'r':
    {
        if (!fits(1))
            return false;
        const auto* string = reinterpret_cast<const char*>(data + p);
        const std::size_t stringRoom = static_cast<std::size_t>(size - p);
        // The string must end with a NUL inside the chunk, else the entry fails.
        const std::size_t stringLength = strnlen(string, stringRoom);
        if (stringLength >= stringRoom)
            return false;
        entry.mDataType = AAX_CChunkDataParser::eDataType_String;
        entry.mStringValue = AAX_CString(string);
        p = RoundUpTo4(p + static_cast<int64_t>(stringLength) + 1);
        break;
    }
    default:
        entry.mDataType = AAX_CChunkDataParser::eDataType_Unknown; // no value; reading goes on after the name
        break;
    }
    return true;
}
} // namespace

void AAX_CChunkDataParser::Clear()
{
    // Resets the lookup cursor as well, so the next search starts from the first entry.
    mLastFoundIndex = -1;
    mChunkVersion = -1;
    mDataValues.clear();
}

void AAX_CChunkDataParser::AddDouble(const char* name, double value)
{
    // The double is stored as its bit pattern in the integer field; FindDouble turns it back.
    mDataValues.push_back(DataValue{eDataType_Double, name, DoubleBits(value), {}});
}

void AAX_CChunkDataParser::AddInt32(const char* name, int32_t value)
{
    mDataValues.push_back(DataValue{eDataType_Int32, name, value, {}});
}

void AAX_CChunkDataParser::AddString(const char* name, AAX_CString value)
{
    mDataValues.push_back(DataValue{eDataType_String, name, 0, value});
}

const AAX_CChunkDataParser::DataValue* AAX_CChunkDataParser::FindValue(const char* name, int32_t type)
{
    // A name found with another type counts as missing, though the cursor has still moved to that
    // entry.
    const int32_t index = FindName(name);
    if (index < 0 || mDataValues[static_cast<std::size_t>(index)].mDataType != type)
        return nullptr;
    return &mDataValues[static_cast<std::size_t>(index)];
}

bool AAX_CChunkDataParser::FindDouble(const char* name, double* value)
{
    const DataValue* found = FindValue(name, eDataType_Double);
    if (found != nullptr)
        *value = FromBits<double>(found->mIntValue);
    return found != nullptr;
}

bool AAX_CChunkDataParser::FindInt32(const char* name, int32_t* value)
{
    const DataValue* found = FindValue(name, eDataType_Int32);
    if (found != nullptr)
        *value = static_cast<int32_t>(found->mIntValue);
    return found != nullptr;
}

bool AAX_CChunkDataParser::FindString(const char* name, AAX_CString* value)
{
    const DataValue* found = FindValue(name, eDataType_String);
    if (found != nullptr)
        value->Set(found->mStringValue.Get());
    return found != nullptr;
}

// Searches from the entry after the last hit to the end, then wraps to the start, so names looked
// up in stored order are each found on the first probe. Example with entries a, b, c and last hit
// 0: finding c scans 1 and 2 and returns 2; finding a next resets the cursor, since 2 is the last
// index, and returns 0. With duplicate names each search returns the next one after the last hit.
int32_t AAX_CChunkDataParser::FindName(const AAX_CString& name)
{
    const auto count = static_cast<int32_t>(mDataValues.size());
    if (mLastFoundIndex >= count - 1)
        mLastFoundIndex = -1;
    else if (mLastFoundIndex < -1)
        return -1;

    for (int32_t index = mLastFoundIndex + 1; index < count; ++index)
        if (mDataValues[static_cast<std::size_t>(index)].mDataName == name)
            return mLastFoundIndex = index;
    // With the cursor at -1 the first pass has already covered every entry.
    if (mLastFoundIndex < 0)
        return -1;
    for (int32_t index = 0; index <= mLastFoundIndex; ++index)
        if (mDataValues[static_cast<std::size_t>(index)].mDataName == name)
            return mLastFoundIndex = index;
    return -1;
}

// Each entry takes its tag, name and NUL rounded up to four, plus its value slot: an Int32 named
// Gain takes 8 plus 4, so 16 bytes with the header.
int32_t AAX_CChunkDataParser::GetChunkDataSize() const
{
    int32_t size = kHeaderSize;
    for (const DataValue& value : mDataValues)
        size += RoundUpTo4(static_cast<int32_t>(value.mDataName.Length()) + 3) + ValueSlotSize(value);
    return size;
}

int32_t AAX_CChunkDataParser::GetChunkData(AAX_SPlugInChunk* chunk) const
{
    try
    {
        const int32_t n = GetChunkDataSize();
        if (n < kHeaderSize)
            return kAAX_Result_ChunkWriteFailed;
        auto* data = reinterpret_cast<unsigned char*>(chunk->fData);
        // fData must hold at least n bytes; the whole span is zeroed so padding and a missing tag
        // come out as zero bytes.
        std::memset(data, 0, static_cast<std::size_t>(n));
        std::memcpy(data, kHeader, kHeaderSize);

        int32_t p = kHeaderSize;
        for (const DataValue& value : mDataValues)
        {
            unsigned char encoded[8] = {};
            const char* stringValue = value.mStringValue.Get();
            int32_t valueLength = 4;
            if (value.mDataType == eDataType_String)
                valueLength = static_cast<int32_t>(value.mStringValue.Length()) + 1;
            else if (value.mDataType == eDataType_Int16)
                valueLength = 2;
            else if (value.mDataType == eDataType_Double)
                valueLength = 8;
            if (value.mDataType != eDataType_String)
                WriteBigEndian(encoded, static_cast<uint64_t>(value.mIntValue), valueLength);

            const auto nameLength = static_cast<int32_t>(value.mDataName.Length());
            // Running past n means the list disagrees with the size computed above; the throw is
            // caught below, traced, and becomes a write failure.
            if (p + nameLength + valueLength + 3 > n)
                throw std::out_of_range("aborting: chunk data will overflow buffer");

            const char* tag = TagOf(value.mDataType);
            std::memcpy(data + p, tag, std::strlen(tag));
            std::memcpy(data + p + 2, value.mDataName.Get(), static_cast<std::size_t>(nameLength) + 1);
            const int32_t q = RoundUpTo4(p + 2 + nameLength + 1);
            std::memcpy(data + q, value.mDataType == eDataType_String ? stringValue : reinterpret_cast<char*>(encoded),
                        static_cast<std::size_t>(valueLength));
            // Advances by the same slot ValueSlotSize counts, so p ends exactly at n.
            p = q + (value.mDataType == eDataType_String ? RoundUpTo4(valueLength)
                     : valueLength == 2                  ? 4
                                                         : valueLength);
        }
        // fSize is set only after every entry was written.
        chunk->fSize = n;
        return AAX_SUCCESS;
    }
    catch (const std::exception& error)
    {
        AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, "AAX_CChunkDataParser::GetChunkData ERROR: %s",
                                 error.what());
    }
    catch (...)
    {
    }
    // Any other exception also ends here, without a trace.
    return kAAX_Result_ChunkWriteFailed;
}

bool AAX_CChunkDataParser::LoadChunk(const AAX_SPlugInChunk* chunk)
{
    Clear();
    // The version is taken even when the data turns out to be damaged.
    mChunkVersion = chunk->fVersion;
    const int64_t size = chunk->fSize;
    const auto* data = reinterpret_cast<const unsigned char*>(chunk->fData);
    // A chunk shorter than the header, or starting with other bytes, is refused and leaves the
    // list empty.
    if (size < kHeaderSize || std::memcmp(data, kHeader, kHeaderSize) != 0)
        return false;

    int64_t p = kHeaderSize;
    while (p < size)
    {
        DataValue entry;
        if (!ReadEntry(data, size, p, entry))
        {
            // A damaged chunk holds nothing, so a comparison with it never finds the live values equal.
            mDataValues.clear();
            return false;
        }
        mDataValues.push_back(entry);
    }
    return true;
}
