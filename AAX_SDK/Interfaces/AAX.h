// Basic types, records and macros shared by the host interface and the host.
#pragma once

#include <cstddef>
#include <cstdint>

// The host's integer names. They must name exactly the <cstdint> types: the framework's wrapper sees
// its own int32/uint32 through a using-directive too, and two names for one type do not clash.
using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;

// Calling convention of the procedures the host calls directly; nothing extra on this platform.
#define AAX_CALLBACK

// The 32-bit signed result of every host-facing operation (0 is success, codes in AAX_Errors.h).
using AAX_Result = int32_t;
using AAX_ResultCode = AAX_Result;

using AAX_CParamID = const char*; // a parameter identifier, NUL-terminated
using AAX_CTypeID = uint32_t;     // a four-character code, first character in the most significant byte
using AAX_CBoolean = uint8_t;
using AAX_CFieldIndex = int32_t; // index of a field of an algorithm's context record
using AAX_CPropertyValue = int32_t;
using AAX_CSampleRate = float;
using AAX_CTimeOfDay = int64_t;
using AAX_CTimestamp = int64_t;
using AAX_CSelector = uint32_t; // identifier the host gives a registered process procedure
using AAX_CProcPtrID = int32_t; // what a procedure registered with AddProcPtr creates

// A four-character code from its text, first character in the most significant byte: AAX_FourCC("elck").
constexpr AAX_CTypeID AAX_FourCC(const char (&code)[5]) noexcept
{
    return (static_cast<AAX_CTypeID>(static_cast<uint8_t>(code[0])) << 24) |
           (static_cast<AAX_CTypeID>(static_cast<uint8_t>(code[1])) << 16) |
           (static_cast<AAX_CTypeID>(static_cast<uint8_t>(code[2])) << 8) |
           static_cast<AAX_CTypeID>(static_cast<uint8_t>(code[3]));
}

// Procedures registered with AddProcPtr.
enum : AAX_CProcPtrID
{
    kAAX_ProcPtrID_Create_EffectParameters = 0, // returns a new effect-parameters object
    kAAX_ProcPtrID_Create_EffectGUI = 1         // returns a new effect GUI object
};

// The identifier of the master bypass parameter that the framework adds and the controls chunk leaves out.
inline constexpr const char* cDefaultMasterBypassID = "MasterBypassID";

// Longest parameter identifier, including its terminating NUL.
enum : int32_t
{
    eParemeterDefaultMaxIdentifierSize = 32
};

// A stem format is its format index shifted left by 16, or-ed with its channel count. The index is signed:
// "no stem" has index -100.
#define AAX_STEM_FORMAT(index, channels)                                                                               \
    static_cast<int32_t>((static_cast<uint32_t>(index) << 16) | static_cast<uint32_t>(channels))
#define AAX_STEM_FORMAT_INDEX(stemFormat) static_cast<int16_t>(static_cast<uint32_t>(stemFormat) >> 16)
#define AAX_STEM_FORMAT_CHANNEL_COUNT(stemFormat) static_cast<uint16_t>(static_cast<uint32_t>(stemFormat) & 0xFFFFu)

// The index of a field in an algorithm's context record, whose fields are all pointers.
#define AAX_FIELD_INDEX(contextType, member) static_cast<AAX_CFieldIndex>(offsetof(contextType, member) / sizeof(void*))

// A view size or position, in the host's order: vertical first.
struct AAX_Point
{
    AAX_Point() = default;
    AAX_Point(float v, float h) : vert(v), horz(h) {}

    float vert = 0.0f;
    float horz = 0.0f;
};

struct AAX_Rect
{
    float top = 0.0f;
    float left = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// A state chunk as the host allocates it: a 56-byte header, then fSize bytes of data. Integers are in the
// machine's byte order; the host sets the manufacturer, product and plug-in codes.
struct AAX_SPlugInChunk
{
    int32_t fSize; // number of data bytes from fData on
    int32_t fVersion;
    AAX_CTypeID fManufacturerID;
    AAX_CTypeID fProductID;
    AAX_CTypeID fPlugInID;
    AAX_CTypeID fChunkID;
    char fName[32]; // at most 31 characters and a NUL
    char fData[1];  // really fSize bytes
};

inline constexpr std::size_t kAAX_PlugInChunkHeaderSize = offsetof(AAX_SPlugInChunk, fData);
static_assert(kAAX_PlugInChunkHeaderSize == 56, "the chunk header is 56 bytes");

struct AAX_SPlugInIdentifierTriad
{
    AAX_CTypeID mManufacturerID;
    AAX_CTypeID mProductID;
    AAX_CTypeID mPlugInID;
};

struct AAX_CMidiPacket
{
    uint32_t mTimestamp;
    uint32_t mLength;
    unsigned char mData[4];
    AAX_CBoolean mIsImmediate;
};

struct AAX_SHybridRenderInfo; // hybrid rendering is not offered by this library

// The procedures of an algorithm component. The host calls the process procedure with an array of
// pointers to the instances' context records and the end of that array.
using AAX_CProcessProc = void(AAX_CALLBACK*)(void* const instancesBegin[], const void* instancesEnd);
using AAX_CBackgroundProc = int32_t(AAX_CALLBACK*)();
