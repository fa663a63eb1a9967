#pragma once

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

// Compares a painted picture with its reference PNG, pixel by pixel.
//
// Every picture compared is also written as <name>.png into the pictures folder of the build
// tree, where people can look at it and scripts/golden takes it to regenerate the references.
// A mismatch adds <name>-diff.png there and names both files. The references are never written
// here.
class GoldenImage
{
public:
    // A pixel differs when one of its channels is off by more than this: room for a rounding step
    // of another compiler, far below what a moved or recoloured stroke changes.
    static constexpr int channelTolerance = 2;
    // A picture still matches with this many differing pixels, and no more.
    static constexpr int pixelTolerance = 0;

    struct Difference
    {
        int pixels = 0;     // beyond channelTolerance
        int largest = 0;    // the largest channel difference anywhere
        juce::Rectangle<int> area;    // the bounds of the differing pixels
    };

    // Counts the pixels of two pictures of the same size that differ beyond the tolerance.
    static Difference compare(const juce::Image& actual, const juce::Image& reference);

    // The reference dimmed, with the differing pixels in red: the stronger, the larger the difference.
    static juce::Image differenceImage(const juce::Image& actual, const juce::Image& reference);

    // Writes the picture, compares it with the reference of that name and says how it differs.
    static testing::AssertionResult matchesReference(const juce::Image& actual, const juce::String& name);

    static juce::File referenceFolder();
    static juce::File picturesFolder();
};
