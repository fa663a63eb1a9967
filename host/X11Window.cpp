/*
 * Opens the X display, creates and maps one plain top-level window and reads its pixels back as
 * 8-bit RGB. The constructor waits for MapNotify; resize stores the size that capture later reads
 * and waits for the server; processEvents drains the queue and discards every event. X errors are
 * printed by a handler set before the display opens instead of ending the process.
 */
#include "X11Window.h"

#include "HostError.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>

namespace
{
int reportXError (Display* display, XErrorEvent* event)
{
    char text[128] = {};
    XGetErrorText (display, event->error_code, text, sizeof (text));
    std::fprintf (stderr, "zunhost: X error ignored: %s (request %d)\n", text, static_cast<int> (event->request_code));
    // Xlib ignores this return value; returning lets the program go on where the default handler
    // would exit.
    return 0;
}

int shiftOf (unsigned long mask)
{
    // Counts trailing zero bits, e.g. 0xf800 gives 11; a zero mask returns 0 instead of looping
    // forever.
    int shift = 0;

    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }

    return shift;
}

std::uint8_t channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    const auto value = (pixel & mask) >> shiftOf (mask);
    const auto max = mask >> shiftOf (mask);
    // Scales a field of any width to 0..255: a 5-bit field at 16 gives 16 × 255 / 31 = 131; the
    // zero-mask guard above keeps max from being zero.
    return static_cast<std::uint8_t> (value * 255 / max);
}
} // namespace

X11Window::X11Window (int width, int height, const std::string& title)
    : currentWidth (width), currentHeight (height)
{
    XSetErrorHandler (reportXError);
    display = XOpenDisplay (nullptr);

    if (display == nullptr)
        throw HostError ("cannot open the X display (is DISPLAY set? run under xvfb-run when there is no screen)");

    // A window manager would own this atom; without one the editor's lookup of it must not fail.
    XInternAtom (display, "WM_STATE", False);

    const int screen = DefaultScreen (display);
    window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0,
                                  static_cast<unsigned> (width), static_cast<unsigned> (height), 0,
                                  BlackPixel (display, screen), BlackPixel (display, screen));
    XStoreName (display, window, title.c_str());
    XSelectInput (display, window, StructureNotifyMask | ExposureMask);
    XMapWindow (display, window);

    // Wait until the server has mapped the window, so that a child placed in it shows at once.
    for (XEvent event;;)
    {
        // Blocks for this window's structure events, so ConfigureNotify and the like are skipped
        // until the map arrives.
        XWindowEvent (display, window, StructureNotifyMask, &event);

        if (event.type == MapNotify)
            break;
    }
}

X11Window::~X11Window()
{
    XDestroyWindow (display, window);
    XCloseDisplay (display);
}

void X11Window::resize (int width, int height)
{
    currentWidth = width;
    currentHeight = height;
    XResizeWindow (display, window, static_cast<unsigned> (width), static_cast<unsigned> (height));
    // Flushes and waits so the server has the new size before a capture asks for that area.
    XSync (display, False);
}

void X11Window::processEvents()
{
    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);
    }
}

RgbImage X11Window::capture()
{
    XSync (display, False);
    XImage* image = XGetImage (display, window, 0, 0, static_cast<unsigned> (currentWidth),
                               static_cast<unsigned> (currentHeight), AllPlanes, ZPixmap);

    if (image == nullptr)
        throw HostError ("cannot read the window's contents");

    RgbImage result;
    result.width = currentWidth;
    result.height = currentHeight;
    result.pixels.reserve (static_cast<std::size_t> (currentWidth) * static_cast<std::size_t> (currentHeight) * 3);

    for (int y = 0; y < currentHeight; ++y)
    {
        for (int x = 0; x < currentWidth; ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            result.pixels.push_back (channel (pixel, image->red_mask));
            result.pixels.push_back (channel (pixel, image->green_mask));
            result.pixels.push_back (channel (pixel, image->blue_mask));
        }
    }

    // Frees the server image; result already holds a copy of every pixel.
    XDestroyImage (image);
    return result;
}
