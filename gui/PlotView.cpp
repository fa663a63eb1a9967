/*
 * Draws a frequency grid and a response curve from values stored by setCurve. Horizontal positions
 * are logarithmic in factors of 20 Hz and vertical ones are linear in dB, both inside a 10-pixel
 * left margin; paint rebuilds the whole path from points each time.
 */
#include "PlotView.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Grid frequencies as multiples of 20 Hz.
constexpr std::array<double, 26> minorFactors { 1,  1.5, 2,  2.5, 3,  3.5, 4,   4.5, 5,   10,  15,  20,  25,
                                                30, 35,  40, 45,  50, 100, 150, 200, 250, 300, 350, 400, 450 };
constexpr std::array<double, 5> majorFactors { 1, 5, 50, 500, 1000 };

int frequencyX(double factor, int width)
{
    // Three decades span the inner width: with width 220, factor 10 (200 Hz) maps to 10 + 200 / 3
    // = 76.
    return 10 + static_cast<int>((width - 20) * std::log10(factor) / 3.0);
}

// 0 dB on the top level line, one division (height / 5) per 6 dB.
float levelY(double decibels, int height)
{
    // Positive levels go above the top line: -12 dB with height 100 gives 3 + 40 = 43.
    return static_cast<float>(3 - static_cast<int>(decibels / 6.0 * height / 5.0));
}
} // namespace

PlotView::PlotView() = default;

PlotView::~PlotView() = default;

void PlotView::setCurve(const double* values, long long count)
{
    // Never more than the plot holds, whatever the caller passes.
    numPoints = std::clamp(count, 0LL, capacity);
    std::copy(values, values + numPoints, points.begin());
    repaint();
}

void PlotView::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.setColour(juce::Colour(0xff444444u));
    for (double r : minorFactors)
        g.fillRect(frequencyX(r, w), 0, 1, h);

    g.setColour(juce::Colour(0xffb2b2b2u));
    for (double r : majorFactors)
        g.fillRect(frequencyX(r, w), 0, 1, h);

    g.setColour(juce::Colour(0x7fffffffu));
    for (int k = 0; k <= 6; ++k)
        g.fillRect(10, 3 + static_cast<int>(static_cast<double>(h) * k / 5.0), w - 14, 1);

    // Without points only the grid is drawn.
    if (numPoints < 1)
        return;

    juce::Path curve;
    curve.startNewSubPath(10.0f, levelY(points[0], h));

    for (long long i = 1; i < numPoints; ++i)
    {
        // Integer spacing over numPoints - 1 gaps; a single point never reaches this division,
        // since the loop starts at 1.
        const auto x = 10 + (i * (w - 20)) / (numPoints - 1);
        curve.lineTo(static_cast<float>(x), levelY(points[static_cast<size_t>(i)], h));
    }

    g.setColour(juce::Colour(0xffff8fe9u));
    g.strokePath(curve, juce::PathStrokeType(2.0f));
}
