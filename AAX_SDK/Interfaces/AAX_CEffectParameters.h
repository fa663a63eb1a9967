// The base of an effect instance's parameters object: answers every host question about its parameters
// through the parameter manager, keeps the controls chunk ('elck', every parameter but the filtered ones as a
// named value), marks packets dirty on host updates and posts them on GenerateCoefficients. A derived
// object creates its parameters in EffectInit.
#pragma once

#include "AAX_CChunkDataParser.h"
#include "AAX_CParameter.h"
#include "AAX_CPacketDispatcher.h"
#include "AAX_CParameterManager.h"
#include "AAX_CString.h"
#include "AAX_Errors.h"
#include "AAX_IAutomationDelegate.h"
#include "AAX_IController.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IPageTable.h"
#include "AAX_IParameter.h"
#include "AAX_ITransport.h"

#include <atomic>
#include <set>
#include <string>

// The controls chunk's identifier and name.
inline constexpr AAX_CTypeID kAAX_ControlsChunkID = AAX_FourCC("elck");
inline constexpr const char* kAAX_ControlsChunkName = "Complete Controls State";

class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
    AAX_CEffectParameters();
    ~AAX_CEffectParameters() override;

    AAX_CEffectParameters(const AAX_CEffectParameters&) = delete;
    AAX_CEffectParameters& operator=(const AAX_CEffectParameters&) = delete;

    AAX_Result Initialize(IACFUnknown* host) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;

    AAX_Result GetNumberOfParameters(int32_t* count) const override;
    AAX_Result GetMasterBypassParameter(AAX_IString* parameterID) const override;
    AAX_Result GetParameterIsAutomatable(AAX_CParamID parameterID, AAX_CBoolean* automatable) const override;
    AAX_Result GetParameterNumberOfSteps(AAX_CParamID parameterID, int32_t* steps) const override;
    AAX_Result GetParameterName(AAX_CParamID parameterID, AAX_IString* name) const override;
    AAX_Result GetParameterNameOfLength(AAX_CParamID parameterID, AAX_IString* name, int32_t length) const override;
    AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID parameterID, double* value) const override;
    AAX_Result SetParameterDefaultNormalizedValue(AAX_CParamID parameterID, double value) override;
    AAX_Result GetParameterType(AAX_CParamID parameterID, AAX_EParameterType* type) const override;
    AAX_Result GetParameterOrientation(AAX_CParamID parameterID, AAX_EParameterOrientation* orientation) const override;
    AAX_Result GetParameter(AAX_CParamID parameterID, AAX_IParameter** parameter) override;
    AAX_Result GetParameterIndex(AAX_CParamID parameterID, int32_t* index) const override;
    AAX_Result GetParameterIDFromIndex(int32_t index, AAX_IString* parameterID) const override;
    AAX_Result GetParameterValueInfo(AAX_CParamID parameterID, int32_t selector, int32_t* value) const override;
    AAX_Result GetParameterValueFromString(AAX_CParamID parameterID, double* value,
                                           const AAX_IString& text) const override;
    AAX_Result GetParameterStringFromValue(AAX_CParamID parameterID, double value, AAX_IString* text,
                                           int32_t maxLength) const override;
    AAX_Result GetParameterValueString(AAX_CParamID parameterID, AAX_IString* text, int32_t maxLength) const override;
    AAX_Result GetParameterNormalizedValue(AAX_CParamID parameterID, double* value) const override;
    AAX_Result SetParameterNormalizedValue(AAX_CParamID parameterID, double value) override;
    AAX_Result SetParameterNormalizedRelative(AAX_CParamID parameterID, double delta) override;
    AAX_Result TouchParameter(AAX_CParamID parameterID) override;
    AAX_Result ReleaseParameter(AAX_CParamID parameterID) override;
    AAX_Result UpdateParameterTouch(AAX_CParamID parameterID, AAX_CBoolean touched) override;
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID parameterID, double value,
                                              AAX_EUpdateSource source) override;
    AAX_Result UpdateParameterNormalizedRelative(AAX_CParamID parameterID, double delta) override;
    AAX_Result GenerateCoefficients() override;
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;

    AAX_Result GetNumberOfChunks(int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const override;
    AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
    // Restores every value the controls chunk holds, as change requests. A chunk cut short or without its
    // header gives AAX_ERROR_MALFORMED_CHUNK and changes nothing.
    AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
    AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const override;
    AAX_Result GetNumberOfChanges(int32_t* count) const override;

    AAX_Result TimerWakeup() override;
    AAX_Result GetCurveData(AAX_CTypeID curveType, const float* values, uint32_t numValues,
                            float* outValues) const override;
    AAX_Result GetCustomData(AAX_CTypeID dataBlockID, uint32_t maxSize, void* data, uint32_t* size) const override;
    AAX_Result SetCustomData(AAX_CTypeID dataBlockID, uint32_t size, const void* data) override;
    AAX_Result DoMIDITransfers() override;
    AAX_Result RenderAudio_Hybrid(AAX_SHybridRenderInfo* renderInfo) override;
    AAX_Result UpdateMIDINodes(AAX_CFieldIndex field, AAX_CMidiPacket& packet) override;
    AAX_Result UpdateControlMIDINodes(AAX_CTypeID nodeID, AAX_CMidiPacket& packet) override;
    AAX_Result GetCurveDataMeterIds(AAX_CTypeID curveType, uint32_t* xMeterID, uint32_t* yMeterID) const override;
    AAX_Result GetCurveDataDisplayRange(AAX_CTypeID curveType, float* xMin, float* xMax, float* yMin,
                                        float* yMax) const override;
    AAX_Result UpdatePageTable(uint32_t tableType, int32_t tablePageSize, IACFUnknown* host,
                               IACFUnknown* pageTable) const override;

    // Creates the derived effect's parameters; called by Initialize once the host's services are wrapped.
    virtual AAX_Result EffectInit();
    // Fills a page table for the host; the base fills nothing.
    virtual AAX_Result UpdatePageTable(uint32_t tableType, int32_t tablePageSize, AAX_IPageTable& pageTable) const;

    AAX_IController* Controller() { return mController; }
    const AAX_IController* Controller() const { return mController; }
    AAX_ITransport* Transport() { return mTransport; }
    const AAX_ITransport* Transport() const { return mTransport; }
    // Leaves the parameter out of the controls chunk.
    void FilterParameterIDOnSave(AAX_CParamID parameterID);

protected:
    // Refills the chunk parser from the live parameters.
    void BuildChunkData() const;

    // Host updates that changed a value, plus the derived object's own; counted on the host's threads.
    std::atomic<int32_t> mNumPlugInChanges{0};
    mutable int32_t mChunkSize = 0; // data size the host was told by the last GetChunkSize
    mutable AAX_CChunkDataParser mChunkParser;
    int32_t mNumChunkedParameters = 0;
    AAX_CPacketDispatcher mPacketDispatcher;
    AAX_CParameterManager mParameterManager;
    std::set<std::string> mFilteredParameterIDs;
    AAX_IController* mController = nullptr;
    AAX_ITransport* mTransport = nullptr;
    AAX_IAutomationDelegate* mAutomationDelegate = nullptr;

private:
    bool IsFiltered(const AAX_IParameter& parameter) const;
};
