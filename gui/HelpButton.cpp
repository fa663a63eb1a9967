/*
 * Shows the manual link as a 35 x 19 image button at the component's top left; a click turns the
 * manual path into an HTTPS address and opens it in the default browser.
 */
#include "HelpButton.h"

#include "BinaryData.h"
#include "gui/ProductInfo.h"

HelpButton::HelpButton()
{
    const auto normal =
        juce::ImageCache::getFromMemory(BinaryData::temp_binary_data_7, BinaryData::temp_binary_data_7Size);
    const auto overAndDown =
        juce::ImageCache::getFromMemory(BinaryData::temp_binary_data_8, BinaryData::temp_binary_data_8Size);

    imageButton.addListener(this);
    // Pressed reuses the hover image at full opacity; a zero alpha threshold makes transparent
    // pixels clickable too.
    imageButton.setImages(true, true, true, normal, 0.7f, juce::Colour(0x00000000u), overAndDown, 0.7f,
                          juce::Colour(0x3f000000u), overAndDown, 1.0f, juce::Colour(0x00000000u), 0.0f);
    addAndMakeVisible(imageButton);
}

HelpButton::~HelpButton() = default;

void HelpButton::resized()
{
    imageButton.setBounds(0, 0, 35, 19);
}

void HelpButton::buttonClicked(juce::Button*)
{
    juce::URL(ProductInfo::webAddress(ProductInfo::manualPath)).launchInDefaultBrowser();
    repaint();
}
