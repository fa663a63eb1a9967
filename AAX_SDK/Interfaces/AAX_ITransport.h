// The host's transport as the plug-in side sees it.
#pragma once

#include "AAX_Enums.h"

// Every query returns an AAX_Result and hands its answer back only through the pointer arguments,
// so check the result before reading what was written.
class AAX_ITransport
{
public:
    virtual ~AAX_ITransport() = default;

    virtual AAX_Result GetCurrentTempo(double* beatsPerMinute) const = 0;
    virtual AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const = 0;
    virtual AAX_Result IsTransportPlaying(bool* isPlaying) const = 0;
    virtual AAX_Result GetCurrentTickPosition(int64_t* ticks) const = 0;
    // One call fills three outputs: whether a loop is active, and the loop's start and end in
    // ticks.
    virtual AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) const = 0;
    virtual AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) const = 0;
    // Unlike GetCurrentTickPosition, this gives the tick position for a sample location the caller
    // passes in. The outputs come first and the input last, as in GetBarBeatPosition.
    virtual AAX_Result GetCustomTickPosition(int64_t* ticks, int64_t sampleLocation) const = 0;
    virtual AAX_Result GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                          int64_t sampleLocation) const = 0;
    virtual AAX_Result GetTicksPerQuarter(uint32_t* ticks) const = 0;
    virtual AAX_Result GetCurrentTicksPerBeat(uint32_t* ticks) const = 0;
    virtual AAX_Result GetTimelineSelectionStartPosition(int64_t* sampleLocation) const = 0;
    virtual AAX_Result GetTimeCodeInfo(AAX_EFrameRate* frameRate, int32_t* offset) const = 0;
    virtual AAX_Result GetFeetFramesInfo(AAX_EFeetFramesRate* rate, int64_t* offset) const = 0;
    // The answer comes back as an int32_t, not as a bool as in IsTransportPlaying.
    virtual AAX_Result IsMetronomeEnabled(int32_t* enabled) const = 0;
    // Gives the same frame-rate output as GetTimeCodeInfo, but with a 64-bit offset instead of a
    // 32-bit one.
    virtual AAX_Result GetHDTimeCodeInfo(AAX_EFrameRate* frameRate, int64_t* offset) const = 0;
};
