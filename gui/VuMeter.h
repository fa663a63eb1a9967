#pragma once

#include <array>
#include <bitset>

#include <juce_gui_basics/juce_gui_basics.h>

// Segmented peak meter, one column per channel (at most 16), with a sticky clip strip per channel
// that a click clears. Fed once per editor tick; the held level halves on every update without a
// louder peak.
class VuMeter : public juce::Component
{
public:
    static constexpr int maxChannels = 16;

    VuMeter();
    ~VuMeter() override;

    void setNumChannels(long long channels);
    void setValue(double newLevel, long long channel);

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    long long numChannels = 2;
    long long numSegments = 40;
    std::array<double, maxChannels> level {};
    std::array<long long, maxChannels> segmentIndex {};
    std::bitset<maxChannels> clipped;

    // The number of lit rows for a held level.
    static long long segmentsForLevel(double heldLevel);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VuMeter)
};
