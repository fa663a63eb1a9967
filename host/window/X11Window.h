#pragma once

#include "RgbImage.h"
#include "component/ViewWindow.h"

#include <string>

struct _XDisplay;

// The host's top-level window into which an effect's editor places its own view. The window
// holds its own connection to the X server; the editor opens another.
//
// Without a window manager (under Xvfb) the atoms of the window-manager protocols do not exist,
// and an editor that looks them up sends requests naming no atom. The window makes them, so it
// must be made before the editor opens its connection. The host also installs a process-wide X
// error handler that reports each kind of protocol error once and goes on, where Xlib's default
// handler would end the process.
class X11Window : public ViewWindow
{
public:
    // Throws HostError when no X display can be opened.
    X11Window(int width, int height, const std::string& title);
    ~X11Window() override;

    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    unsigned long handle() const noexcept { return window; }

    // The window id, as the view container hands it to the editor.
    void* nativeView() const noexcept override;

    int width() const noexcept { return currentWidth; }
    int height() const noexcept { return currentHeight; }

    void resize(int width, int height) override;

    // Handles the events queued for the host's own connection (the editor's come on its own).
    void processEvents();

    // The window's contents, including the editor's view inside it.
    RgbImage capture();

private:
    void paste(unsigned long drawable, unsigned long windowOfDrawable, int left, int top, int width, int height,
               RgbImage& into) const;

    _XDisplay* display = nullptr;
    unsigned long window = 0;
    int currentWidth = 0, currentHeight = 0;
    bool offscreenCopy = false;
};
