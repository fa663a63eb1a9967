#include "VuMeter.h"

#include <algorithm>

namespace
{
// Linear thresholds from the top row down: -0.1 dB, then 2 dB steps to -24 dB, 3 dB steps to
// -60 dB, then -65 and -75 dB. Row 27 is the highest that ever lights.
constexpr std::array<double, 27> rowThresholds {
    0.988553095, 0.794328235, 0.630957344, 0.501187234, 0.398107171, 0.316227766, 0.251188643, 0.199526231, 0.158489319,
    0.125892541, 0.1,         0.079432823, 0.063095734, 0.044668359, 0.031622777, 0.022387211, 0.015848932, 0.011220185,
    0.007943282, 0.005623413, 0.003981072, 0.002818383, 0.001995262, 0.001412538, 0.001,       0.00056234,  0.00017783,
};

const juce::Colour segmentGreen(0xff8dc75du);
const juce::Colour clipRed(0xffce5f52u);
const juce::Colour unlitGrey(0xff303030u);
const juce::Colour separatorBlack(0xff191919u);
} // namespace

VuMeter::VuMeter() = default;

VuMeter::~VuMeter() = default;

long long VuMeter::segmentsForLevel(double heldLevel)
{
    for (size_t i = 0; i < rowThresholds.size(); ++i)
        if (heldLevel >= rowThresholds[i])
            return static_cast<long long>(rowThresholds.size() - i);

    return 0;
}

void VuMeter::setNumChannels(long long channels)
{
    if (channels == numChannels)
        return;

    numChannels = channels;
    repaint();
}

void VuMeter::setValue(double newLevel, long long channel)
{
    if (channel < 0 || channel >= maxChannels)
        return;

    const auto c = static_cast<size_t>(channel);
    level[c] = std::max(newLevel, level[c] / 2.0);
    segmentIndex[c] = segmentsForLevel(level[c]);

    if (level[c] >= 1.0 || level[c] <= -1.0)
        clipped.set(c);

    repaint();
}

void VuMeter::mouseDown(const juce::MouseEvent&)
{
    clipped.reset();
    repaint();
}

void VuMeter::paint(juce::Graphics& g)
{
    const int n = static_cast<int>(numChannels);
    const int rows = static_cast<int>(numSegments);
    const int columnWidth = getWidth() / std::max(n, 1);
    const int fieldWidth = n * columnWidth;

    g.setColour(segmentGreen);
    g.fillRect(0, 6, fieldWidth, 3 * rows - 1);
    g.setColour(clipRed);
    g.fillRect(0, 0, fieldWidth, 2);

    // Cover the unlit rows from the top; a clipped column keeps its red strip. Columns past the
    // 16 metered channels have no data and stay dark.
    g.setColour(unlitGrey);
    for (int k = 0; k < n; ++k)
    {
        const auto c = static_cast<size_t>(k);
        const bool metered = k < maxChannels;
        const int unlit = rows - (metered ? static_cast<int>(segmentIndex[c]) : 0);

        if (metered && clipped.test(c))
            g.fillRect(k * columnWidth, 6, columnWidth, 3 * unlit);
        else
            g.fillRect(k * columnWidth, 0, columnWidth, 3 * unlit + 6);
    }

    g.setColour(separatorBlack);
    g.fillRect(0, 2, fieldWidth, 4);
    for (int k = 0; k < n; ++k)
        g.fillRect(k * columnWidth + columnWidth - 2, 0, 2, getHeight());
    for (int i = 1; i < rows; ++i)
        g.fillRect(0, 3 * i + 5, fieldWidth, 1);
}

void VuMeter::resized()
{
}
