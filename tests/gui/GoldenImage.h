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
    // A pixel differs when one of its channels is off by more than this. Builds with gcc and
    // clang, optimised or not, paint the very same bytes; this leaves room for a rounding step
    // and stays far below what a moved, resized or recoloured text or image changes (46 and up).
    static constexpr int channelTolerance = 2;
    // A picture still matches with this many differing pixels, and no more: one character
    // dropped from a small text changes some 160.
    static constexpr int pixelTolerance = 0;

    struct Difference
    {
        int pixels = 0;            // beyond channelTolerance
        int largest = 0;           // the largest channel difference anywhere
        juce::Rectangle<int> area; // the bounds of the differing pixels
    };

    // Counts the pixels of two pictures of the same size that differ beyond the tolerance.
    static Difference compare(const juce::Image& actual, const juce::Image& reference);

    // The reference dimmed, with the differing pixels in red: the stronger, the larger the difference.
    static juce::Image differenceImage(const juce::Image& actual, const juce::Image& reference);

    // Writes the picture, compares it with the reference of that name and says how it differs.
    static testing::AssertionResult matchesReference(const juce::Image& actual, const juce::String& name);
    static testing::AssertionResult matchesReference(const juce::Image& actual, const juce::String& name,
                                                     const juce::File& referenceFolder,
                                                     const juce::File& picturesFolder);
};
