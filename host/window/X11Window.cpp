#include "X11Window.h"

#include "HostError.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>

namespace
{
const char* const windowManagerAtoms[] = {
    "WM_PROTOCOLS", "WM_TAKE_FOCUS",       "WM_DELETE_WINDOW",           "WM_CHANGE_STATE", "WM_STATE",
    "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",   "_NET_WM_STATE_HIDDEN"
};

// Reports each kind of protocol error once (the editor repeats its failing queries) and goes on.
int reportXError(Display* display, XErrorEvent* event)
{
    static std::set<std::pair<int, int>> reported;

    if (reported.insert({ event->error_code, event->request_code }).second)
    {
        char text[128] = {};
        XGetErrorText(display, event->error_code, text, sizeof(text));
        std::fprintf(stderr, "zunhost: X error ignored: %s (request %d)\n", text,
                     static_cast<int>(event->request_code));
    }

    return 0;
}

int shiftOf(unsigned long mask)
{
    int shift = 0;

    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }

    return shift;
}

std::uint8_t channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    const auto value = (pixel & mask) >> shiftOf(mask);
    const auto max = mask >> shiftOf(mask);
    return static_cast<std::uint8_t>(value * 255 / max);
}
} // namespace

X11Window::X11Window(int width, int height, const std::string& title) : currentWidth(width), currentHeight(height)
{
    XSetErrorHandler(reportXError);
    display = XOpenDisplay(nullptr);

    if (display == nullptr)
        throw HostError("cannot open the X display (is DISPLAY set? run under xvfb-run when there is no screen)");

    // A window manager makes the atoms of its protocols when it starts; an editor looks them up
    // without making them and, under a bare X server, would then name no atom in its requests.
    for (const char* name : windowManagerAtoms)
        XInternAtom(display, name, False);

    const int screen = DefaultScreen(display);
    window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, window, title.c_str());

    // The server keeps the window's contents (the editor's view with it) off screen as well, so that
    // a screenshot shows them even where other windows cover the window.
    int eventBase = 0, errorBase = 0;
    offscreenCopy = XCompositeQueryExtension(display, &eventBase, &errorBase) != 0;

    if (offscreenCopy)
    {
        XCompositeRedirectWindow(display, window, CompositeRedirectAutomatic);
        XCompositeRedirectSubwindows(display, window, CompositeRedirectAutomatic);
    }

    XSelectInput(display, window, StructureNotifyMask | ExposureMask);
    XMapWindow(display, window);

    // Wait until the server has mapped the window, so that a child placed in it shows at once.
    for (XEvent event;;)
    {
        XWindowEvent(display, window, StructureNotifyMask, &event);

        if (event.type == MapNotify)
            break;
    }
}

X11Window::~X11Window()
{
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

void* X11Window::nativeView() const noexcept
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
}

void X11Window::resize(int width, int height)
{
    currentWidth = width;
    currentHeight = height;
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display, False);
}

void X11Window::processEvents()
{
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
    }
}

// Copies one drawable into the image at (left, top), clipped to the image. The pixels are read with
// the colour masks of the given window's visual (an image of a pixmap carries none of its own).
void X11Window::paste(unsigned long drawable, unsigned long windowOfDrawable, int left, int top, int width, int height,
                      RgbImage& into) const
{
    XWindowAttributes attributes {};

    if (XGetWindowAttributes(display, windowOfDrawable, &attributes) == 0)
        throw HostError("cannot read the window's contents");

    XImage* image = XGetImage(display, drawable, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);

    if (image == nullptr)
        throw HostError("cannot read the window's contents");

    for (int y = std::max(0, -top); y < height && top + y < into.height; ++y)
    {
        for (int x = std::max(0, -left); x < width && left + x < into.width; ++x)
        {
            const auto pixel = XGetPixel(image, x, y);
            auto* out = &into.pixels[(static_cast<std::size_t>(top + y) * static_cast<std::size_t>(into.width)
                                      + static_cast<std::size_t>(left + x))
                                     * 3];
            out[0] = channel(pixel, attributes.visual->red_mask);
            out[1] = channel(pixel, attributes.visual->green_mask);
            out[2] = channel(pixel, attributes.visual->blue_mask);
        }
    }

    XDestroyImage(image);
}

RgbImage X11Window::capture()
{
    XSync(display, False);

    RgbImage result;
    result.width = currentWidth;
    result.height = currentHeight;
    result.pixels.assign(static_cast<std::size_t>(currentWidth) * static_cast<std::size_t>(currentHeight) * 3, 0);

    if (!offscreenCopy)
    {
        paste(window, window, 0, 0, currentWidth, currentHeight, result);
        return result;
    }

    // The window's own contents, then each mapped child (the editor's view) from its own off-screen
    // copy, bottom to top.
    const Pixmap own = XCompositeNameWindowPixmap(display, window);
    paste(own, window, 0, 0, currentWidth, currentHeight, result);
    XFreePixmap(display, own);

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;

    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0)
    {
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};

            if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;

            const Pixmap contents = XCompositeNameWindowPixmap(display, children[i]);
            paste(contents, children[i], attributes.x, attributes.y, attributes.width, attributes.height, result);
            XFreePixmap(display, contents);
        }

        XFree(children);
    }

    return result;
}
