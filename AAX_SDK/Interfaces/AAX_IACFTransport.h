// The host's transport (tempo, meter, play state, positions, time code), as the host implements it.
// Tick positions count 960000 ticks per quarter note.
#pragma once

#include "AAX_Enums.h"
#include "ACF/ACFComponentModel.h"

// Every answer comes through an out-pointer together with an AAX_Result, so an out-value is
// meaningful only when the result reports success.
class AAX_IACFTransport : public IACFUnknown
{
public:
    virtual AAX_Result GetCurrentTempo(double* beatsPerMinute) = 0;
    virtual AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) = 0;
    virtual AAX_Result IsTransportPlaying(bool* isPlaying) = 0;
    // At 960000 ticks per quarter note, a position of 1920000 ticks is two quarter notes past tick
    // zero.
    virtual AAX_Result GetCurrentTickPosition(int64_t* ticks) = 0;
    // looping says whether a loop is active, and the two tick positions bound it in the same
    // 960000-per-quarter units.
    virtual AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) = 0;
    virtual AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) = 0;
    // Unlike GetCurrentTickPosition, this converts a caller-chosen sample location to ticks; that
    // input comes last.
    virtual AAX_Result GetCustomTickPosition(int64_t* ticks, int64_t sampleLocation) = 0;
    // Uses the same argument order as GetCustomTickPosition: out-pointers first, sample location
    // last.
    virtual AAX_Result GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                          int64_t sampleLocation) = 0;
    // Reports the ticks per quarter note, which the header gives as 960000.
    virtual AAX_Result GetTicksPerQuarter(uint32_t* ticks) = 0;
    virtual AAX_Result GetCurrentTicksPerBeat(uint32_t* ticks) = 0;

protected:
    ~AAX_IACFTransport() = default;
};

// Each version adds to the one before. GetHDTimeCodeInfo differs from GetTimeCodeInfo only in
// returning a 64-bit offset.
class AAX_IACFTransport_V2 : public AAX_IACFTransport
{
public:
    virtual AAX_Result GetTimelineSelectionStartPosition(int64_t* sampleLocation) = 0;
    virtual AAX_Result GetTimeCodeInfo(AAX_EFrameRate* frameRate, int32_t* offset) = 0;
    virtual AAX_Result GetFeetFramesInfo(AAX_EFeetFramesRate* rate, int64_t* offset) = 0;
    virtual AAX_Result IsMetronomeEnabled(int32_t* enabled) = 0;

protected:
    ~AAX_IACFTransport_V2() = default;
};

class AAX_IACFTransport_V3 : public AAX_IACFTransport_V2
{
public:
    virtual AAX_Result GetHDTimeCodeInfo(AAX_EFrameRate* frameRate, int64_t* offset) = 0;

protected:
    ~AAX_IACFTransport_V3() = default;
};
