#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gui/HelpButton.h"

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
