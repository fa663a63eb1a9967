/*
 * Declares the transport for one instance. The tempo and tick resolution are fixed constants, and
 * the sample rate is fixed at construction. The host moves the position and play state with
 * setPosition, and the query methods read them atomically from whatever thread the module calls
 * on.
 */
#pragma once

#include "HostComponent.h"

#include <AAX_IACFTransport.h>

#include <atomic>

// The transport of one instance (all three versions): 120 beats per minute in 4/4 from sample 0,
// playing while the host renders, with no loop and no time code.
class HostTransport : public HostComponent<AAX_IACFTransport_V3>
{
public:
    static constexpr double tempo = 120.0;
    // Ticks per quarter note. Every tick answer is scaled by this.
    static constexpr uint32_t ticksPerQuarter = 960000;

    // ticksAt divides by this rate, so the tick answers need a positive rate.
    explicit HostTransport(double sampleRateIn) : sampleRate(sampleRateIn) {}

    // The two stores are separate, so a reader may see the new position together with the old play
    // state.
    void setPosition(int64_t sample, bool isPlaying) noexcept
    {
        position = sample;
        playing = isPlaying;
    }

    AAX_Result GetCurrentTempo(double* beatsPerMinute) override;
    AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) override;
    AAX_Result IsTransportPlaying(bool* isPlaying) override;
    AAX_Result GetCurrentTickPosition(int64_t* ticks) override;
    AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) override;
    AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) override;
    AAX_Result GetCustomTickPosition(int64_t* ticks, int64_t sampleLocation) override;
    AAX_Result GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                  int64_t sampleLocation) override;
    AAX_Result GetTicksPerQuarter(uint32_t* ticks) override;
    AAX_Result GetCurrentTicksPerBeat(uint32_t* ticks) override;
    AAX_Result GetTimelineSelectionStartPosition(int64_t* sampleLocation) override;
    AAX_Result GetTimeCodeInfo(AAX_EFrameRate* frameRate, int32_t* offset) override;
    AAX_Result GetFeetFramesInfo(AAX_EFeetFramesRate* rate, int64_t* offset) override;
    AAX_Result IsMetronomeEnabled(int32_t* enabled) override;
    AAX_Result GetHDTimeCodeInfo(AAX_EFrameRate* frameRate, int64_t* offset) override;

protected:
    void* findInterface(const acfIID& iid) override;

private:
    int64_t ticksAt(int64_t sample) const noexcept;

    const double sampleRate;
    // Measured in samples since the render started.
    std::atomic<int64_t> position { 0 };
    std::atomic<bool> playing { false };
};
