#pragma once

// The host's window area into which an editor's view goes, as the view container reaches it.
class ViewWindow
{
public:
    virtual ~ViewWindow() = default;

    // The native view the editor attaches to (on X11 the window id).
    virtual void* nativeView() const noexcept = 0;

    // Follows the size the editor asks for, in pixels.
    virtual void resize(int width, int height) = 0;
};
