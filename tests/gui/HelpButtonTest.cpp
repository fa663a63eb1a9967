#include <gtest/gtest.h>

#include "gui/HelpButton.h"
#include "GuiTestSupport.h"

namespace
{
TEST(HelpButtonTest, HoldsItsImageButtonAtHalfTheArtSize)
{
    HelpButton help;
    help.setBounds(278, 30, 35, 19);
    EXPECT_EQ(help.imageButton.getParentComponent(), &help);
    EXPECT_TRUE(help.imageButton.isVisible());
    EXPECT_TRUE(help.imageButton.getName().isEmpty());
    EXPECT_EQ(help.imageButton.getBounds(), juce::Rectangle<int>(0, 0, 35, 19));
}

TEST(HelpButtonTest, AClickOpensTheManual)
{
    guitest::BrowserStandIn browser;
    HelpButton help;
    help.setBounds(0, 0, 35, 19);
    help.imageButton.triggerClick();

    EXPECT_EQ(browser.openedAddresses(), "https://www.corvath.com/assets/files/support/ZunMusicManual.pdf");
}
} // namespace
