#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// The filter's response over a logarithmic grid from 20 Hz to 20 kHz, 6 dB per division. It draws
// the curve it is given and computes nothing.
class PlotView : public juce::Component
{
public:
    static constexpr long long capacity = 201;

    PlotView();
    ~PlotView() override;

    void setCurve(const double* values, long long count);
    void paint(juce::Graphics& g) override;

    std::vector<double> points = std::vector<double>(static_cast<size_t>(capacity), 0.0);
    long long numPoints = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlotView)
};
