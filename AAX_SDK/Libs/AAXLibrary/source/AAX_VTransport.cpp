/*
 * Gives the plug-in one transport object over the host's transport interfaces of versions 1 to 3,
 * each queried once at construction and held until destruction. Every getter passes Forward three
 * things: the interface version it needs, the result that stands for that version's absence, and
 * the host method with its arguments. Tempo, meter, tick, loop, sample and bar-beat queries need
 * V1. Selection start, time code, feet-frames and metronome queries need V2, and the HD time code
 * query needs V3.
 */
#include "AAX_VTransport.h"

#include "AAX_ComponentHelpers.h"
#include "AAX_Errors.h"

using AAX::Forward;
using Host = AAX_IACFTransport;
using HostV2 = AAX_IACFTransport_V2;
using HostV3 = AAX_IACFTransport_V3;

// The three queries are independent, so any of them may fail alone and leave its pointer null. A
// host with only V1 still answers every V1 getter.
AAX_VTransport::AAX_VTransport(IACFUnknown* host)
    : mITransport(AAX::QueryHostInterface<Host>(host, IID_IAAXTransportV1)),
      mITransportV2(AAX::QueryHostInterface<HostV2>(host, IID_IAAXTransportV2)),
      mITransportV3(AAX::QueryHostInterface<HostV3>(host, IID_IAAXTransportV3))
{
}

AAX_VTransport::~AAX_VTransport()
{
    // Released newest first, the reverse of the order they were queried in.
    AAX::ReleaseHostInterface(mITransportV3);
    AAX::ReleaseHostInterface(mITransportV2);
    AAX::ReleaseHostInterface(mITransport);
}

AAX_Result AAX_VTransport::GetCurrentTempo(double* beatsPerMinute) const
{
    // A missing V1 interface is reported as AAX_ERROR_NULL_OBJECT, while the V2 and V3 getters
    // report AAX_ERROR_UNIMPLEMENTED. A caller can therefore tell an older host apart from a
    // missing transport.
    return Forward(mITransport, AAX_ERROR_NULL_OBJECT, &Host::GetCurrentTempo, beatsPerMinute);
}

AAX_Result AAX_VTransport::GetCurrentMeter(int32_t* numerator, int32_t* denominator) const
{
    return Forward(mITransport, AAX_ERROR_NULL_OBJECT, &Host::GetCurrentMeter, numerator, denominator);
}

AAX_Result AAX_VTransport::IsTransportPlaying(bool* isPlaying) const
{
    return Forward(mITransport, AAX_ERROR_NULL_OBJECT, &Host::IsTransportPlaying, isPlaying);
}

AAX_Result AAX_VTransport::GetCurrentTickPosition(int64_t* ticks) const
{
    return Forward(mITransport, AAX_ERROR_NULL_OBJECT, &Host::GetCurrentTickPosition, ticks);
}

AAX_Result AAX_VTransport::GetCurrentLoopPosition(bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) const
{
    return Forward(mITransport, AAX_ERROR_NULL_OBJECT, &Host::GetCurrentLoopPosition, looping, loopStartTick,
                   loopEndTick);
}

AAX_Result AAX_VTransport::GetCurrentNativeSampleLocation(int64_t* sampleLocation) const
{
    return Forward(mITransport, AAX_ERROR_NULL_OBJECT, &Host::GetCurrentNativeSampleLocation, sampleLocation);
}

AAX_Result AAX_VTransport::GetCustomTickPosition(int64_t* ticks, int64_t sampleLocation) const
{
    // The sample location is an input taken by value; only the ticks come back through a pointer.
    return Forward(mITransport, AAX_ERROR_NULL_OBJECT, &Host::GetCustomTickPosition, ticks, sampleLocation);
}

AAX_Result AAX_VTransport::GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                              int64_t sampleLocation) const
{
    return Forward(mITransport, AAX_ERROR_NULL_OBJECT, &Host::GetBarBeatPosition, bars, beats, displayTicks,
                   sampleLocation);
}

AAX_Result AAX_VTransport::GetTicksPerQuarter(uint32_t* ticks) const
{
    return Forward(mITransport, AAX_ERROR_NULL_OBJECT, &Host::GetTicksPerQuarter, ticks);
}

AAX_Result AAX_VTransport::GetCurrentTicksPerBeat(uint32_t* ticks) const
{
    return Forward(mITransport, AAX_ERROR_NULL_OBJECT, &Host::GetCurrentTicksPerBeat, ticks);
}

AAX_Result AAX_VTransport::GetTimelineSelectionStartPosition(int64_t* sampleLocation) const
{
    // A host without V2 returns AAX_ERROR_UNIMPLEMENTED here even when V1 is present.
    return Forward(mITransportV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::GetTimelineSelectionStartPosition, sampleLocation);
}

AAX_Result AAX_VTransport::GetTimeCodeInfo(AAX_EFrameRate* frameRate, int32_t* offset) const
{
    return Forward(mITransportV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::GetTimeCodeInfo, frameRate, offset);
}

AAX_Result AAX_VTransport::GetFeetFramesInfo(AAX_EFeetFramesRate* rate, int64_t* offset) const
{
    return Forward(mITransportV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::GetFeetFramesInfo, rate, offset);
}

AAX_Result AAX_VTransport::IsMetronomeEnabled(int32_t* enabled) const
{
    return Forward(mITransportV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::IsMetronomeEnabled, enabled);
}

AAX_Result AAX_VTransport::GetHDTimeCodeInfo(AAX_EFrameRate* frameRate, int64_t* offset) const
{
    // Only V3 offers the 64-bit offset; this getter does not fall back to the 32-bit
    // GetTimeCodeInfo of V2.
    return Forward(mITransportV3, AAX_ERROR_UNIMPLEMENTED, &HostV3::GetHDTimeCodeInfo, frameRate, offset);
}
