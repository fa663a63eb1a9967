#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include <sys/wait.h>

#include <juce_gui_basics/juce_gui_basics.h>

// Synthetic input, message pumping, rendering and a stand-in browser for the widget tests.
namespace guitest
{
// A mouse event at a position inside the component, as the framework would deliver it.
inline juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods = {},
                                int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, clicks,
                            false);
}

inline juce::MouseWheelDetails wheel(float deltaY, float deltaX = 0.0f)
{
    return { deltaX, deltaY, false, false, false };
}

inline const juce::ModifierKeys noKeys {};
inline const juce::ModifierKeys shiftKey { juce::ModifierKeys::shiftModifier };
inline const juce::ModifierKeys ctrlKey { juce::ModifierKeys::ctrlModifier };
inline const juce::ModifierKeys altKey { juce::ModifierKeys::altModifier };
inline const juce::ModifierKeys commandKey { juce::ModifierKeys::commandModifier };

// Ends the edit of a label with Return or Escape. The key's effect is delivered the way the
// framework delivers it to the label (its text-editor listener), without running the message
// loop: headless, the editor never has keyboard focus, and a pumped loop would end every edit as
// a focus loss first.
inline void endLabelEdit(juce::Label& label, int endKey = juce::KeyPress::returnKey)
{
    auto* editor = label.getCurrentTextEditor();
    if (editor == nullptr)
        return;

    auto& framework = (juce::TextEditor::Listener&)label; // the label's private listener role
    if (endKey == juce::KeyPress::escapeKey)
        framework.textEditorEscapeKeyPressed(*editor);
    else
        framework.textEditorReturnKeyPressed(*editor);
}

// Types into a label's open text editor, replacing its content, and ends the edit.
inline void typeIntoLabel(juce::Label& label, const juce::String& text, int endKey = juce::KeyPress::returnKey)
{
    if (auto* editor = label.getCurrentTextEditor())
    {
        editor->selectAll();
        editor->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey));
        for (auto character : text)
            editor->keyPressed(juce::KeyPress(static_cast<int>(character), {}, character));
    }
    endLabelEdit(label, endKey);
}

// Opens a label's editor as a single click does. The framework's click test needs a component on
// the desktop, so this calls what the click calls.
inline void clickLabel(juce::Label& label)
{
    label.showEditor();
}

// Runs the message loop (timers, async calls) for the given time.
inline void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// Runs the message loop until the condition holds or the time is up; says whether it holds.
template <typename Condition>
bool pumpUntil(Condition condition, int maxMilliseconds = 5000)
{
    for (int waited = 0; !condition() && waited < maxMilliseconds; waited += 10)
        pump(10);
    return condition();
}

// Paints the component and its children into a transparent image of its size.
inline juce::Image render(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder
{
public:
    TempFolder()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("zun-gui-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TempFolder() { folder.deleteRecursively(); }

    const juce::File& getFile() const { return folder; }

private:
    juce::File folder;
};

// The largest difference of any colour channel between two images of the same size.
inline int largestDifference(const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y);
            const auto q = b.getPixelAt(x, y);
            largest = std::max({ largest, std::abs(p.getAlpha() - q.getAlpha()), std::abs(p.getRed() - q.getRed()),
                                 std::abs(p.getGreen() - q.getGreen()), std::abs(p.getBlue() - q.getBlue()) });
        }
    return largest;
}

// Whether any pixel inside the area is not fully transparent.
inline bool anythingDrawnIn(const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (!image.getPixelAt(x, y).isTransparent())
                return true;
    return false;
}

// Puts an xdg-open on PATH that records every address it is given, so "open in the default
// browser" can be observed without a browser. Each test runs in its own process.
class BrowserStandIn
{
public:
    BrowserStandIn()
    {
        const auto script = folder.getFile().getChildFile("xdg-open");
        script.replaceWithText("#!/bin/sh\nprintf '%s\\n' \"$1\" >> " + record().getFullPathName().quoted('\'') + "\n",
                               false, false, "\n");
        script.setExecutePermission(true);
        oldPath = juce::SystemStats::getEnvironmentVariable("PATH", {});
        setenv("PATH", (folder.getFile().getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~BrowserStandIn() { setenv("PATH", oldPath.toRawUTF8(), 1); }

    // The addresses opened since the last call, one a line.
    //
    // A launch may reach the stand-in late: a click can arrive as a posted message, and the
    // browser runs as a child process that a busy machine schedules when it can. So a known
    // address is opened after every message posted so far, which makes any launch those messages
    // cause start before it; then every launched browser is waited for until it has ended. What
    // the known address finds recorded beside it is everything that was opened.
    juce::String openedAddresses() const
    {
        constexpr const char* sentinel = "https://sentinel.invalid/";
        const auto posted = std::make_shared<bool>(false);
        juce::MessageManager::callAsync([posted] {
            juce::URL(sentinel).launchInDefaultBrowser();
            *posted = true;
        });

        constexpr int ceiling = 30000; // generous: only a broken run ever waits this long
        EXPECT_TRUE(pumpUntil([posted] { return *posted; }, ceiling)) << "the message loop stalled";
        EXPECT_TRUE(waitForChildProcesses(ceiling)) << "a launched browser never ended";

        auto opened = juce::StringArray::fromLines(record().loadFileAsString());
        opened.removeEmptyStrings();
        record().deleteFile();
        EXPECT_TRUE(opened.contains(sentinel)) << "the stand-in browser recorded no launch";
        opened.removeString(sentinel);
        return opened.joinIntoString("\n");
    }

private:
    // The browsers are children of this process, and nobody else waits for them.
    static bool waitForChildProcesses(int maxMilliseconds)
    {
        for (int waited = 0;;)
        {
            const auto ended = waitpid(-1, nullptr, WNOHANG);
            if (ended > 0 || (ended < 0 && errno == EINTR))
                continue;
            if (ended < 0)
                return errno == ECHILD;
            if (waited >= maxMilliseconds)
                return false;
            juce::Thread::sleep(10);
            waited += 10;
        }
    }

    juce::File record() const { return folder.getFile().getChildFile("opened.txt"); }

    TempFolder folder;
    juce::String oldPath;
};
} // namespace guitest
