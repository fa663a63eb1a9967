/*
 * Checks a painted picture against a stored PNG reference for the GUI tests. matchesReference
 * writes the picture into the pictures folder first, then loads the reference, rejects a size
 * mismatch, and calls compare. compare counts the pixels whose largest channel difference exceeds
 * channelTolerance and tracks their bounding box. Only when that count passes pixelTolerance is
 * differenceImage painted to a -diff file, and the failure message names all three paths. A diff
 * file left from an earlier run is deleted up front, so it is not mistaken for the current result.
 */
#include "GoldenImage.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Takes the largest absolute difference over the four channels, e.g. (255,10,20,30) against
// (255,13,20,29) gives 3, which exceeds channelTolerance.
int channelDifference(juce::Colour a, juce::Colour b)
{
    return std::max({ std::abs(a.getAlpha() - b.getAlpha()), std::abs(a.getRed() - b.getRed()),
                      std::abs(a.getGreen() - b.getGreen()), std::abs(a.getBlue() - b.getBlue()) });
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    // Creating the parent folder lets the first run in a fresh build tree succeed.
    file.getParentDirectory().createDirectory();
    // FileOutputStream appends to an existing file, so without this delete the new PNG would land
    // after the old one's bytes.
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    // False when the file could not be opened or the PNG encoding failed.
    return stream.openedOk() && png.writeImageToStream(image, stream);
}

juce::String describe(const juce::Rectangle<int>& area)
{
    // Formats as "(x, y, width, height)", the form the tests search the messages for.
    return "(" + juce::String(area.getX()) + ", " + juce::String(area.getY()) + ", " + juce::String(area.getWidth())
         + ", " + juce::String(area.getHeight()) + ")";
}
} // namespace

GoldenImage::Difference GoldenImage::compare(const juce::Image& actual, const juce::Image& reference)
{
    // Precondition: same size; matchesReference checks this before calling.
    jassert(actual.getBounds() == reference.getBounds());
    const juce::Image::BitmapData a(actual, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData r(reference, juce::Image::BitmapData::readOnly);

    Difference difference;
    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const int d = channelDifference(a.getPixelColour(x, y), r.getPixelColour(x, y));
            difference.largest = std::max(difference.largest, d);
            if (d > channelTolerance)
            {
                ++difference.pixels;
                const juce::Rectangle<int> pixel(x, y, 1, 1);
                // The first differing pixel starts the box and later ones grow it, e.g. pixels
                // (5,7) and (6,8) give (5, 7, 2, 2).
                difference.area = difference.area.isEmpty() ? pixel : difference.area.getUnion(pixel);
            }
        }
    return difference;
}

juce::Image GoldenImage::differenceImage(const juce::Image& actual, const juce::Image& reference)
{
    juce::Image image(juce::Image::ARGB, reference.getWidth(), reference.getHeight(), true);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto expected = reference.getPixelAt(x, y);
            const int d = channelDifference(actual.getPixelAt(x, y), expected);
            // Matching pixels become grey at a quarter of the reference's brightness, so the
            // picture stays recognisable but dark beside the marks.
            const auto dimmed = juce::Colour::greyLevel(expected.getBrightness() * 0.25f);
            image.setPixelAt(x, y,
                             d > channelTolerance ? juce::Colour(juce::uint8(std::min(255, 128 + d)), 0, 0) : dimmed);
        }
    return image;
}

testing::AssertionResult GoldenImage::matchesReference(const juce::Image& actual, const juce::String& name)
{
    // The folders come from the ZUN_GOLDEN_REFERENCES and ZUN_EDITOR_PICTURES macros.
    return matchesReference(actual, name, juce::File(ZUN_GOLDEN_REFERENCES), juce::File(ZUN_EDITOR_PICTURES));
}

testing::AssertionResult GoldenImage::matchesReference(const juce::Image& actual, const juce::String& name,
                                                       const juce::File& referenceFolder,
                                                       const juce::File& picturesFolder)
{
    const auto actualFile = picturesFolder.getChildFile(name + ".png");
    const auto differenceFile = picturesFolder.getChildFile(name + "-diff.png");
    const auto referenceFile = referenceFolder.getChildFile(name + ".png");
    differenceFile.deleteFile();

    // The picture is written before the reference is read, so it exists for scripts/golden even
    // when the reference is missing or of another size.
    if (!writePng(actual, actualFile))
        return testing::AssertionFailure() << "cannot write " << actualFile.getFullPathName();

    const auto reference = juce::ImageFileFormat::loadFrom(referenceFile);
    if (!reference.isValid())
        return testing::AssertionFailure() << "no reference " << referenceFile.getFullPathName() << "; the picture is "
                                           << actualFile.getFullPathName() << " (scripts/golden makes the references)";

    // compare needs equal bounds, so a size change is reported here instead.
    if (reference.getBounds() != actual.getBounds())
        return testing::AssertionFailure()
            << "the picture " << actualFile.getFullPathName() << " is " << describe(actual.getBounds())
            << ", its reference " << referenceFile.getFullPathName() << " is " << describe(reference.getBounds());

    const auto difference = compare(actual, reference);
    // With pixelTolerance 0, a single pixel beyond channelTolerance fails the match.
    if (difference.pixels <= pixelTolerance)
        return testing::AssertionSuccess();

    writePng(differenceImage(actual, reference), differenceFile);
    return testing::AssertionFailure() << difference.pixels << " pixels differ by more than " << channelTolerance
                                       << " (largest difference " << difference.largest << ") within "
                                       << describe(difference.area)
                                       << "\n  picture:    " << actualFile.getFullPathName()
                                       << "\n  difference: " << differenceFile.getFullPathName()
                                       << "\n  reference:  " << referenceFile.getFullPathName()
                                       << "\n  If the change is meant, regenerate the references with scripts/golden.";
}
