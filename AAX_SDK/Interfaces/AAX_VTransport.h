// Wraps the host's transport in every version the host offers.
#pragma once

#include "AAX_IACFTransport.h"
#include "AAX_ITransport.h"

// Presents the host's transport through the AAX_ITransport calls: each query writes its answer
// through the pointer it is given and reports success or failure as an AAX_Result.
class AAX_VTransport : public AAX_ITransport
{
public:
    // Takes the host object from which the transport interfaces are obtained; explicit, so a bare
    // IACFUnknown pointer never turns into a transport by accident.
    explicit AAX_VTransport(IACFUnknown* host);
    ~AAX_VTransport() override;

    // Copying is deleted, so the three interface pointers belong to one wrapper only.
    AAX_VTransport(const AAX_VTransport&) = delete;
    AAX_VTransport& operator=(const AAX_VTransport&) = delete;

    AAX_Result GetCurrentTempo(double* beatsPerMinute) const override;
    AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const override;
    AAX_Result IsTransportPlaying(bool* isPlaying) const override;
    AAX_Result GetCurrentTickPosition(int64_t* ticks) const override;
    AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) const override;
    AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) const override;
    // Unlike GetCurrentTickPosition, these two take the sample location to convert as input
    // instead of using the current one.
    AAX_Result GetCustomTickPosition(int64_t* ticks, int64_t sampleLocation) const override;
    AAX_Result GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                  int64_t sampleLocation) const override;
    AAX_Result GetTicksPerQuarter(uint32_t* ticks) const override;
    AAX_Result GetCurrentTicksPerBeat(uint32_t* ticks) const override;
    AAX_Result GetTimelineSelectionStartPosition(int64_t* sampleLocation) const override;
    AAX_Result GetTimeCodeInfo(AAX_EFrameRate* frameRate, int32_t* offset) const override;
    AAX_Result GetFeetFramesInfo(AAX_EFeetFramesRate* rate, int64_t* offset) const override;
    AAX_Result IsMetronomeEnabled(int32_t* enabled) const override;
    AAX_Result GetHDTimeCodeInfo(AAX_EFrameRate* frameRate, int64_t* offset) const override;

private:
    // One field per interface version; all three start null.
    AAX_IACFTransport* mITransport = nullptr;
    AAX_IACFTransport_V2* mITransportV2 = nullptr;
    AAX_IACFTransport_V3* mITransportV3 = nullptr;
};
