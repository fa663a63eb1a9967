/*
 * Tests the plugin's editor under X11. The first test builds an instance, a host window and an
 * editor in this process. It sizes the window to the view, attaches the editor and pumps the host
 * loop until the captured window shows more than 16 colours. It then detaches the editor and
 * checks that no module objects remain once they leave scope. The second test runs zunhost's
 * editor verb with a screenshot and checks the PNG's size and colour count against a fresh
 * editor's view size.
 */
#include "ModuleTest.h"
#include "PngReader.h"
#include "commands/HostVerbs.h"
#include "module/PluginEditor.h"
#include "window/X11Window.h"

#include <gmock/gmock.h>

#include <set>

namespace
{
std::size_t distinctColours(const RgbImage& image)
{
    std::set<uint32_t> colours;

    // Pixels are packed RGB triples, and i + 2 < size stops before a trailing partial triple: 7
    // bytes give two colours, and the last byte is ignored.
    for (std::size_t i = 0; i + 2 < image.pixels.size(); i += 3)
        colours.insert(static_cast<uint32_t>(image.pixels[i] << 16 | image.pixels[i + 1] << 8 | image.pixels[i + 2]));

    return colours.size();
}
} // namespace

TEST_F(ModuleTest, EditorOpensInTheHostWindowAndClosesCleanly)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display (the test command runs the tests under Xvfb)";

    PluginModule module(bundle());

    {
        PluginInstance instance(module, {});
        X11Window window(1, 1, "editor test");
        PluginEditor editor(instance);
        // Counts the instance and the editor; the check after the scope expects zero once all of
        // them are destroyed.
        EXPECT_EQ(module.activeObjects(), 2);

        const auto [width, height] = editor.viewSize();
        window.resize(width, height);
        editor.attach(window);

        // The view fills the window at its own size and paints itself into it (given time on a busy machine).
        std::size_t colours = 0;

        // Allows up to 50 pumps of 100 ms, about 5 s on a busy machine, and stops as soon as the
        // capture shows more than 16 colours, taken as the view having painted.
        for (int wait = 0; wait < 50 && colours <= 16; ++wait)
        {
            HostVerbs::pump(instance, &editor, &window, std::chrono::milliseconds(100));
            colours = distinctColours(window.capture());
        }

        EXPECT_EQ(window.width(), width);
        EXPECT_EQ(window.height(), height);
        EXPECT_GT(colours, 16u);

        editor.detach();
        EXPECT_FALSE(editor.isAttached());
        // Runs the loop once more with the editor detached, before the objects are destroyed.
        HostVerbs::pump(instance, &editor, &window, std::chrono::milliseconds(50));
    }

    EXPECT_EQ(module.activeObjects(), 0);
}

TEST_F(ModuleTest, EditorVerbSavesAScreenshotOfTheView)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display (the test command runs the tests under Xvfb)";

    const auto shot = zunhost({ "editor", bundle(), "--screenshot", file("editor.png") });
    ASSERT_EQ(shot.exitCode, 0) << shot.err;
    EXPECT_EQ(notices(shot.err), "") << "a clean run says nothing on stderr but what it wrote";

    PluginModule module(bundle());
    PluginInstance instance(module, {});
    // The editor is built only to ask its view size and is destroyed on the same line.
    const auto expectedSize = PluginEditor(instance).viewSize();

    const auto image = readPng(file("editor.png"));
    EXPECT_EQ(std::pair(image.width, image.height), expectedSize);
    EXPECT_GT(distinctColours(image), 16u);
}
