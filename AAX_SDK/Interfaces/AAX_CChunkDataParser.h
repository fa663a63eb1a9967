// Reads and writes the controls chunk's named values. The data is a 01 01 01 01 header, then entries
// starting at multiples of 4: a two-character type tag and the name, NUL-terminated and zero-padded to a
// multiple of 4, then the value, big-endian, in a slot of 4 bytes (8 for a double; a string NUL-terminated
// and padded).
#pragma once

#include "AAX_CString.h"

#include <vector>

struct AAX_SPlugInChunk;

class AAX_CChunkDataParser
{
public:
    enum EDataType : int32_t
    {
        eDataType_Unknown = 0,
        eDataType_Float = 1,
        eDataType_Int32 = 2,
        eDataType_Double = 3,
        eDataType_Int16 = 4,
        eDataType_String = 5
    };

    struct DataValue
    {
        int32_t mDataType = eDataType_Unknown;
        AAX_CString mDataName; // without the tag
        int64_t mIntValue = 0; // a double's or a float's bits, or an integer in the low bits
        AAX_CString mStringValue;
    };

    AAX_CChunkDataParser() = default;
    virtual ~AAX_CChunkDataParser() = default;

    void Clear();

    // A name added twice is stored twice.
    void AddDouble(const char* name, double value);
    void AddInt32(const char* name, int32_t value);
    void AddString(const char* name, AAX_CString value);

    // Write the value only when it exists with that type.
    bool FindDouble(const char* name, double* value);
    bool FindInt32(const char* name, int32_t* value);
    bool FindString(const char* name, AAX_CString* value);
    // Searches on from the last hit, so names read in their stored order are found in one step each.
    int32_t FindName(const AAX_CString& name);

    int32_t GetChunkDataSize() const;
    // Fills chunk->fData with GetChunkDataSize() bytes and sets fSize; 0, or -333 after a trace.
    int32_t GetChunkData(AAX_SPlugInChunk* chunk) const;
    // Replaces the values with the chunk's and tells whether the chunk was well formed. Reading never goes
    // past fSize; a chunk too short, without the header or with an entry cut short by the end loads no values
    // (the version is kept). A size of exactly 4 (the header alone) is a well-formed chunk without values.
    // A tag and name longer than 255 bytes are read as their first 255, and reading goes on after the next byte.
    bool LoadChunk(const AAX_SPlugInChunk* chunk);

    int32_t ChunkVersion() const { return mChunkVersion; }
    const std::vector<DataValue>& Values() const { return mDataValues; }

private:
    // The value of that name when it has that type, else null.
    const DataValue* FindValue(const char* name, int32_t type);

    int32_t mLastFoundIndex = -1;
    int32_t mChunkVersion = -1;
    std::vector<DataValue> mDataValues;
};
