#pragma once

#include "AudioData.h"

// The built-in input of a render without --in: four seconds of stereo at 48 kHz holding clicks
// (whose filtered shape shows the impulse response) and short noise bursts (whose colour shows
// the absorption), alternating between the channels. The same every time.
class TestSignal
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr double lengthSeconds = 4.0;

    static AudioData make();
};
