#pragma once

#include <vector>

// A stereo test signal that shows what the filter does: single-sample clicks (all frequencies at
// once) and bursts of white noise, alternating every half second, the right channel a quarter
// second behind the left.
class TestSignal
{
public:
    static std::vector<std::vector<double>> make(int sampleRate, double seconds);
};
