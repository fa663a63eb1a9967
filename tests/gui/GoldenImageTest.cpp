/*
 * Tests GoldenImage::matchesReference against references written into temporary folders. Each
 * fixture writes a 40x30 gradient as look.png into its own references folder and collects pictures
 * in a second folder; TempFolder removes both afterwards. The cases raise the red channel in an
 * area by a step. They check the verdict, the files left behind, the message's count and origin,
 * and the marks in the difference picture.
 */
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "GuiTestSupport.h"

namespace
{
// A small picture with something in every channel.
juce::Image gradient(int width = 40, int height = 30)
{
    // Red is x*5 (0 to 195 at width 40), green y*8, blue 100, fully opaque, so neighbouring pixels
    // all differ.
    juce::Image image(juce::Image::ARGB, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt(x, y,
                             juce::Colour(juce::uint8(x * 5), juce::uint8(y * 8), juce::uint8(100), juce::uint8(255)));
    return image;
}

// The gradient with its red raised by the step in the area.
juce::Image gradientChanged(juce::Rectangle<int> area, int step)
{
    // Always the default 40x30 size, matching the reference the fixture writes.
    auto image = gradient();
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            // The largest red, 195, plus the largest step, 40, stays below 255, so the uint8 cast
            // never wraps and the difference equals the step.
            image.setPixelAt(x, y,
                             juce::Colour(juce::uint8(c.getRed() + step), c.getGreen(), c.getBlue(), c.getAlpha()));
        }
    return image;
}

struct GoldenImageTest : ::testing::Test
{
    GoldenImageTest()
    {
        // The folder is fresh, so the stream starts an empty file.
        juce::FileOutputStream stream(references.getFile().getChildFile("look.png"));
        juce::PNGImageFormat().writeImageToStream(gradient(), stream);
    }

    testing::AssertionResult matches(const juce::Image& actual)
    {
        return GoldenImage::matchesReference(actual, "look", references.getFile(), pictures.getFile());
    }

    juce::File picture() const { return pictures.getFile().getChildFile("look.png"); }
    juce::File difference() const { return pictures.getFile().getChildFile("look-diff.png"); }

    // Two folders are needed: both hold look.png, and one shared folder would let the written
    // picture replace its reference.
    guitest::TempFolder references, pictures;
};

TEST_F(GoldenImageTest, ARoundingStepMatchesAndAnythingMoreFailsWithThePictures)
{
    struct Case
    {
        juce::Rectangle<int> area;
        int step;
        bool matches;
    };
    // No change, and a whole-picture step of exactly the tolerance (2 is not above 2), match. One
    // pixel off by 3, and a 3x2 area off by 40, fail.
    const Case cases[] = {
        { {}, 0, true },
        { { 0, 0, 40, 30 }, GoldenImage::channelTolerance, true },
        { { 5, 7, 1, 1 }, GoldenImage::channelTolerance + 1, false },
        { { 10, 20, 3, 2 }, 40, false },
    };

    // One fixture serves every case; each call deletes the previous look-diff.png, so the diff
    // check reflects the current case only.
    for (const auto& c : cases)
    {
        const auto result = matches(gradientChanged(c.area, c.step));
        EXPECT_EQ(bool(result), c.matches) << c.area.toString() << " +" << c.step;
        EXPECT_TRUE(picture().existsAsFile()) << "every picture compared is left for people to see";
        EXPECT_EQ(difference().existsAsFile(), !c.matches);
        if (c.matches)
            continue;

        // The message says where and names the files; the difference picture marks the area.
        const juce::String message(result.message());
        // The count is the area, e.g. 3*2 gives "6 pixels differ".
        EXPECT_TRUE(message.contains(juce::String(c.area.getWidth() * c.area.getHeight()) + " pixels differ"))
            << message;
        EXPECT_TRUE(message.contains("within (" + juce::String(c.area.getX()) + ", " + juce::String(c.area.getY())))
            << message;
        EXPECT_TRUE(message.contains(picture().getFullPathName())) << message;
        EXPECT_TRUE(message.contains(difference().getFullPathName())) << message;

        const auto marked = juce::ImageFileFormat::loadFrom(difference());
        EXPECT_GE(marked.getPixelAt(c.area.getX(), c.area.getY()).getRed(), 128);
        EXPECT_EQ(marked.getPixelAt(c.area.getX(), c.area.getY()).getGreen(), 0);
        // The pixel just past the bottom-right corner, e.g. (13, 22) for the area (10, 20, 3, 2),
        // lies outside and must stay dim grey.
        EXPECT_LT(marked.getPixelAt(c.area.getRight(), c.area.getBottom()).getRed(), 64) << "outside stays dim";
    }
}

TEST_F(GoldenImageTest, AMissingReferenceOrAnotherSizeFails)
{
    // A height of 31 against the 30 of the reference; the message shows the picture's bounds.
    const auto otherSize = matches(gradient(40, 31));
    EXPECT_FALSE(otherSize);
    EXPECT_TRUE(juce::String(otherSize.message()).contains("(0, 0, 40, 31)")) << otherSize.message();

    // Even without a reference, the picture is still written.
    references.getFile().getChildFile("look.png").deleteFile();
    const auto missing = matches(gradient());
    EXPECT_FALSE(missing);
    EXPECT_TRUE(juce::String(missing.message()).contains("no reference")) << missing.message();
    EXPECT_TRUE(picture().existsAsFile());
}
} // namespace
