/*
 * Answers AAX transport queries from the object's tempo, sample rate, tick resolution, play flag
 * and position. Every query with output pointers first rejects any null one with
 * AAX_ERROR_NULL_ARGUMENT and then writes nothing; otherwise it fills every output and returns
 * AAX_SUCCESS. The meter is fixed at 4/4; looping, the metronome, the timecode offsets and the
 * selection start are reported as off or zero; and every tick value comes from ticksAt.
 */
#include "HostTransport.h"

#include <AAX_Errors.h>
#include <AAX_UIDs.h>

#include <cmath>

namespace
{
constexpr int32_t beatsPerBar = 4;

bool anyNull() noexcept  { return false; }

template <typename T, typename... Rest>
bool anyNull (T* first, Rest*... rest) noexcept  { return first == nullptr || anyNull (rest...); }
} // namespace

int64_t HostTransport::ticksAt (int64_t sample) const noexcept
{
    // Seconds times quarters per second times ticks per quarter, rounded to nearest: at 48 kHz and
    // 120 bpm, sample 48000 is two quarters, so 2 × ticksPerQuarter ticks.
    return static_cast<int64_t> (std::llround (static_cast<double> (sample) / sampleRate * tempo / 60.0 * ticksPerQuarter));
}

AAX_Result HostTransport::GetCurrentTempo (double* beatsPerMinute)
{
    if (anyNull (beatsPerMinute))
        return AAX_ERROR_NULL_ARGUMENT;

    *beatsPerMinute = tempo;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentMeter (int32_t* numerator, int32_t* denominator)
{
    if (anyNull (numerator, denominator))
        return AAX_ERROR_NULL_ARGUMENT;

    *numerator = beatsPerBar;
    *denominator = 4;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::IsTransportPlaying (bool* isPlaying)
{
    if (anyNull (isPlaying))
        return AAX_ERROR_NULL_ARGUMENT;

    *isPlaying = playing;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentTickPosition (int64_t* ticks)
{
    // The null check happens inside the custom query.
    return GetCustomTickPosition (ticks, position);
}

AAX_Result HostTransport::GetCurrentLoopPosition (bool* looping, int64_t* loopStartTick, int64_t* loopEndTick)
{
    if (anyNull (looping, loopStartTick, loopEndTick))
        return AAX_ERROR_NULL_ARGUMENT;

    *looping = false;
    *loopStartTick = *loopEndTick = 0;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentNativeSampleLocation (int64_t* sampleLocation)
{
    if (anyNull (sampleLocation))
        return AAX_ERROR_NULL_ARGUMENT;

    *sampleLocation = position;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCustomTickPosition (int64_t* ticks, int64_t sampleLocation)
{
    if (anyNull (ticks))
        return AAX_ERROR_NULL_ARGUMENT;

    *ticks = ticksAt (sampleLocation);
    return AAX_SUCCESS;
}

AAX_Result HostTransport::GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks, int64_t sampleLocation)
{
    if (anyNull (bars, beats, displayTicks))
        return AAX_ERROR_NULL_ARGUMENT;

    const auto ticks = ticksAt (sampleLocation);
    // Whole quarters split into 1-based bars and beats: 5.5 quarters give bar 2, beat 2, and half
    // a quarter of display ticks.
    const auto quarters = ticks / ticksPerQuarter;
    *bars = static_cast<int32_t> (quarters / beatsPerBar) + 1;
    *beats = static_cast<int32_t> (quarters % beatsPerBar) + 1;
    *displayTicks = ticks % ticksPerQuarter;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::GetTicksPerQuarter (uint32_t* ticks)
{
    if (anyNull (ticks))
        return AAX_ERROR_NULL_ARGUMENT;

    *ticks = ticksPerQuarter;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentTicksPerBeat (uint32_t* ticks)
{
    // With the denominator fixed at 4, a beat is a quarter note.
    return GetTicksPerQuarter (ticks);
}

AAX_Result HostTransport::GetTimelineSelectionStartPosition (int64_t* sampleLocation)
{
    if (anyNull (sampleLocation))
        return AAX_ERROR_NULL_ARGUMENT;

    *sampleLocation = 0;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::GetTimeCodeInfo (AAX_EFrameRate* frameRate, int32_t* offset)
{
    if (anyNull (frameRate, offset))
        return AAX_ERROR_NULL_ARGUMENT;

    *frameRate = AAX_eFrameRate_Undeclared;
    *offset = 0;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::GetFeetFramesInfo (AAX_EFeetFramesRate* rate, int64_t* offset)
{
    if (anyNull (rate, offset))
        return AAX_ERROR_NULL_ARGUMENT;

    *rate = AAX_eFeetFramesRate_24;
    *offset = 0;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::IsMetronomeEnabled (int32_t* enabled)
{
    if (anyNull (enabled))
        return AAX_ERROR_NULL_ARGUMENT;

    *enabled = 0;
    return AAX_SUCCESS;
}

AAX_Result HostTransport::GetHDTimeCodeInfo (AAX_EFrameRate* frameRate, int64_t* offset)
{
    if (anyNull (frameRate, offset))
        return AAX_ERROR_NULL_ARGUMENT;

    *frameRate = AAX_eFrameRate_Undeclared;
    *offset = 0;
    return AAX_SUCCESS;
}

void* HostTransport::findInterface (const acfIID& iid)
{
    // Each transport version and the base interface get the same V3 view of this object; other IDs
    // get null.
    if (iid == IID_IACFUnknown || iid == IID_IAAXTransportV1 || iid == IID_IAAXTransportV2 || iid == IID_IAAXTransportV3)
        return static_cast<AAX_IACFTransport_V3*> (this);

    return nullptr;
}
