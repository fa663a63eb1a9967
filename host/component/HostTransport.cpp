/*
 * Answers a module's transport queries from fixed musical settings and from the sample position
 * and play state the host sets. ticksAt converts a sample index to ticks, rounded to the nearest
 * tick, and the tick and bar/beat answers build on it. Loop, metronome, selection and time-code
 * queries always answer off or zero.
 */
#include "HostTransport.h"

#include "HostAnswer.h"

#include <AAX_UIDs.h>

#include <cmath>

namespace
{
constexpr int32_t beatsPerBar = 4;
} // namespace

int64_t HostTransport::ticksAt(int64_t sample) const noexcept
{
    // Converts samples to seconds, then to beats, then to ticks. At 48000 Hz, sample 24000 is 0.5
    // s, which is one beat at 120 bpm, or 960000 ticks.
    return static_cast<int64_t>(
        std::llround(static_cast<double>(sample) / sampleRate * tempo / 60.0 * ticksPerQuarter));
}

AAX_Result HostTransport::GetCurrentTempo(double* beatsPerMinute)
{
    return answer(beatsPerMinute, tempo);
}
AAX_Result HostTransport::GetCurrentMeter(int32_t* numerator, int32_t* denominator)
{
    // The meter is fixed at 4/4: the numerator comes from beatsPerBar and the denominator is a
    // literal 4.
    return answer(numerator, beatsPerBar, denominator, 4);
}
AAX_Result HostTransport::IsTransportPlaying(bool* isPlaying)
{
    return answer(isPlaying, playing.load());
}
AAX_Result HostTransport::GetCurrentTickPosition(int64_t* ticks)
{
    // Reads the current atomic position and converts it to ticks.
    return answer(ticks, ticksAt(position));
}
AAX_Result HostTransport::GetCurrentNativeSampleLocation(int64_t* sampleLocation)
{
    return answer(sampleLocation, position.load());
}
AAX_Result HostTransport::GetCustomTickPosition(int64_t* ticks, int64_t sampleLocation)
{
    return answer(ticks, ticksAt(sampleLocation));
}
AAX_Result HostTransport::GetTicksPerQuarter(uint32_t* ticks)
{
    return answer(ticks, ticksPerQuarter);
}
AAX_Result HostTransport::GetCurrentTicksPerBeat(uint32_t* ticks)
{
    // Equals ticks per quarter, because the beat is a quarter note in 4/4.
    return answer(ticks, ticksPerQuarter);
}
AAX_Result HostTransport::GetTimelineSelectionStartPosition(int64_t* sampleLocation)
{
    return answer(sampleLocation, 0);
}
AAX_Result HostTransport::IsMetronomeEnabled(int32_t* enabled)
{
    return answer(enabled, 0);
}

AAX_Result HostTransport::GetCurrentLoopPosition(bool* looping, int64_t* loopStartTick, int64_t* loopEndTick)
{
    return answer(looping, false, loopStartTick, 0, loopEndTick, 0);
}

AAX_Result HostTransport::GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                             int64_t sampleLocation)
{
    // Bars and beats are 1-based. At 48000 Hz, sample 240000 is 10 quarters (9600000 ticks), which
    // gives bar 10/4+1=3, beat 10%4+1=3 and 0 display ticks.
    const auto ticks = ticksAt(sampleLocation);
    const auto quarters = ticks / ticksPerQuarter;
    return answer(bars, static_cast<int32_t>(quarters / beatsPerBar) + 1, beats,
                  static_cast<int32_t>(quarters % beatsPerBar) + 1, displayTicks, ticks % ticksPerQuarter);
}

AAX_Result HostTransport::GetTimeCodeInfo(AAX_EFrameRate* frameRate, int32_t* offset)
{
    return answer(frameRate, AAX_eFrameRate_Undeclared, offset, 0);
}

AAX_Result HostTransport::GetFeetFramesInfo(AAX_EFeetFramesRate* rate, int64_t* offset)
{
    // Reports 24 feet-frames with offset 0.
    return answer(rate, AAX_eFeetFramesRate_24, offset, 0);
}

AAX_Result HostTransport::GetHDTimeCodeInfo(AAX_EFrameRate* frameRate, int64_t* offset)
{
    return answer(frameRate, AAX_eFrameRate_Undeclared, offset, 0);
}

void* HostTransport::findInterface(const acfIID& iid)
{
    if (iid == IID_IACFUnknown || iid == IID_IAAXTransportV1 || iid == IID_IAAXTransportV2
        || iid == IID_IAAXTransportV3)
        return static_cast<AAX_IACFTransport_V3*>(this);

    return nullptr;
}
