// The effect-parameters interface the plug-in's object answers (IID_IAAXEffectParametersV1 to V4), as the
// host calls it: parameters by identifier, state chunks, notifications, coefficient packets.
#pragma once

#include "AAX_Enums.h"
#include "ACF/ACFComponentModel.h"

class AAX_IParameter;
class AAX_IString;

// Each method reports success or failure through its AAX_Result and hands data back through
// out-pointers, so a caller should read an out-value only after checking the result. The const
// methods are the queries.
class AAX_IACFEffectParameters : public IACFUnknown
{
public:
    // host is the object the plug-in queries for the host's interfaces; Uninitialize is the
    // matching call at teardown.
    virtual AAX_Result Initialize(IACFUnknown* host) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) = 0;

    // Parameters are addressed by identifier, and GetParameterIndex and GetParameterIDFromIndex
    // convert between identifiers and indices. Valid indices run from 0 to count minus 1, so with
    // 12 parameters index 11 is the last.
    virtual AAX_Result GetNumberOfParameters(int32_t* count) const = 0;
    // Writes the bypass parameter's identifier into the caller's string rather than returning a
    // parameter object.
    virtual AAX_Result GetMasterBypassParameter(AAX_IString* parameterID) const = 0;
    virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID parameterID, AAX_CBoolean* automatable) const = 0;
    virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID parameterID, int32_t* steps) const = 0;
    virtual AAX_Result GetParameterName(AAX_CParamID parameterID, AAX_IString* name) const = 0;
    // length is the character count the host asks for; AAX_IParameter keeps its shortened names
    // keyed by such a length.
    virtual AAX_Result GetParameterNameOfLength(AAX_CParamID parameterID, AAX_IString* name, int32_t length) const = 0;
    virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID parameterID, double* value) const = 0;
    virtual AAX_Result SetParameterDefaultNormalizedValue(AAX_CParamID parameterID, double value) = 0;
    virtual AAX_Result GetParameterType(AAX_CParamID parameterID, AAX_EParameterType* type) const = 0;
    virtual AAX_Result GetParameterOrientation(AAX_CParamID parameterID,
                                               AAX_EParameterOrientation* orientation) const = 0;
    // Hands out a non-const pointer to the plug-in's own parameter object, so the caller can act
    // on it directly.
    virtual AAX_Result GetParameter(AAX_CParamID parameterID, AAX_IParameter** parameter) = 0;
    virtual AAX_Result GetParameterIndex(AAX_CParamID parameterID, int32_t* index) const = 0;
    virtual AAX_Result GetParameterIDFromIndex(int32_t index, AAX_IString* parameterID) const = 0;
    // selector chooses which fact about the parameter's value is reported; the answer is an
    // int32_t whatever the selector.
    virtual AAX_Result GetParameterValueInfo(AAX_CParamID parameterID, int32_t selector, int32_t* value) const = 0;
    virtual AAX_Result GetParameterValueFromString(AAX_CParamID parameterID, double* value,
                                                   const AAX_IString& text) const = 0;
    // maxLength caps the text produced, so the same value can yield a shorter string for a narrow
    // display. GetParameterValueString does the same for the current value.
    virtual AAX_Result GetParameterStringFromValue(AAX_CParamID parameterID, double value, AAX_IString* text,
                                                   int32_t maxLength) const = 0;
    virtual AAX_Result GetParameterValueString(AAX_CParamID parameterID, AAX_IString* text,
                                               int32_t maxLength) const = 0;
    // Values cross this interface normalised to 0 to 1, and the parameter converts them to and
    // from its real units.
    virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID parameterID, double* value) const = 0;
    virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID parameterID, double value) = 0;
    // delta is added to the current normalised value rather than replacing it: a value of 0.25
    // with delta 0.1 aims at 0.35.
    virtual AAX_Result SetParameterNormalizedRelative(AAX_CParamID parameterID, double delta) = 0;
    // TouchParameter and ReleaseParameter bracket a gesture, while UpdateParameterTouch carries
    // the touched state as a flag.
    virtual AAX_Result TouchParameter(AAX_CParamID parameterID) = 0;
    virtual AAX_Result ReleaseParameter(AAX_CParamID parameterID) = 0;
    virtual AAX_Result UpdateParameterTouch(AAX_CParamID parameterID, AAX_CBoolean touched) = 0;
    // The host applying a value (its answer to a set-value request, or automation playback).
    virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID parameterID, double value,
                                                      AAX_EUpdateSource source) = 0;
    // Relative counterpart of UpdateParameterNormalizedValue, carrying a delta rather than a
    // target.
    virtual AAX_Result UpdateParameterNormalizedRelative(AAX_CParamID parameterID, double delta) = 0;
    // Posts the packets of the parameters updated since the last call.
    virtual AAX_Result GenerateCoefficients() = 0;
    // Initialises a private-data field of a new instance's context record.
    virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const = 0;

    // Chunks: the host asks for the size, allocates kAAX_PlugInChunkHeaderSize + size bytes, then asks for
    // the chunk, on the same thread.
    virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
    // index runs from 0 to the count that GetNumberOfChunks gave. The identifier it yields is the
    // key for the size, get, set and compare calls.
    virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const = 0;
    virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const = 0;
    // Must write no more than the header plus the size GetChunkSize reported for this chunkID,
    // because that is all the host allocated. Any state that grows between the two calls would
    // exceed that bound.
    virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const = 0;
    virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;
    // Answers through isEqual whether the given chunk matches the plug-in's current state, without
    // applying it.
    virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const = 0;
    // How many changes the plug-in made that the host should mark as unsaved.
    virtual AAX_Result GetNumberOfChanges(int32_t* count) const = 0;

    virtual AAX_Result TimerWakeup() = 0;

protected:
    // Protected and non-virtual, so callers cannot delete through this interface; they end the
    // object's life by releasing references through IACFUnknown.
    ~AAX_IACFEffectParameters() = default;
};

// Each version adds methods on top of the previous one, so an object implementing V4 also answers
// every call of V1 to V3.
class AAX_IACFEffectParameters_V2 : public AAX_IACFEffectParameters
{
public:
    // outValues has no size argument of its own, so the caller must size it from numValues.
    virtual AAX_Result GetCurveData(AAX_CTypeID curveType, const float* values, uint32_t numValues,
                                    float* outValues) const = 0;
    // maxSize bounds what may be written into data, and *size reports how many bytes were written.
    virtual AAX_Result GetCustomData(AAX_CTypeID dataBlockID, uint32_t maxSize, void* data, uint32_t* size) const = 0;
    virtual AAX_Result SetCustomData(AAX_CTypeID dataBlockID, uint32_t size, const void* data) = 0;
    virtual AAX_Result DoMIDITransfers() = 0;

protected:
    ~AAX_IACFEffectParameters_V2() = default;
};

class AAX_IACFEffectParameters_V3 : public AAX_IACFEffectParameters_V2
{
public:
    virtual AAX_Result RenderAudio_Hybrid(AAX_SHybridRenderInfo* renderInfo) = 0;
    // packet is passed by non-const reference, so the plug-in may change it in place.
    virtual AAX_Result UpdateMIDINodes(AAX_CFieldIndex field, AAX_CMidiPacket& packet) = 0;
    virtual AAX_Result UpdateControlMIDINodes(AAX_CTypeID nodeID, AAX_CMidiPacket& packet) = 0;

protected:
    ~AAX_IACFEffectParameters_V3() = default;
};

class AAX_IACFEffectParameters_V4 : public AAX_IACFEffectParameters_V3
{
public:
    // Reports through two out-pointers which meters feed the curve's x and y axes.
    virtual AAX_Result GetCurveDataMeterIds(AAX_CTypeID curveType, uint32_t* xMeterID, uint32_t* yMeterID) const = 0;
    // The four out-pointers receive the visible range of the curve on each axis.
    virtual AAX_Result GetCurveDataDisplayRange(AAX_CTypeID curveType, float* xMin, float* xMax, float* yMin,
                                                float* yMax) const = 0;
    // pageTable answers IID_IAAXPageTableV1 (and V2); the plug-in may fill it in.
    virtual AAX_Result UpdatePageTable(uint32_t tableType, int32_t tablePageSize, IACFUnknown* host,
                                       IACFUnknown* pageTable) const = 0;

protected:
    ~AAX_IACFEffectParameters_V4() = default;
};
