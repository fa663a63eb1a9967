#include <gtest/gtest.h>

#include "gui/HelpButton.h"
#include "GuiTestSupport.h"

namespace
{
TEST(HelpButtonTest, AClickOpensTheManual)
{
    guitest::BrowserStandIn browser;
    HelpButton help;
    help.setBounds(0, 0, 35, 19);
    help.imageButton.triggerClick();

    EXPECT_EQ(browser.openedAddresses(), "https://www.corvath.com/assets/files/support/ZunMusicManual.pdf");
}
} // namespace
