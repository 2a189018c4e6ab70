// Compiled on its own: the X headers' macros must not reach other test files.
#include <juce_core/juce_core.h>

#if JUCE_LINUX
// The macro has to come before the JUCE include so that the X11 declarations used below
// (XWindowAttributes, IsViewable, ZPixmap, AllPlanes) are there.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "host/X11Probe.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>

namespace X11Probe
{
juce::Colour pixelAt (void* window, int x, int y)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto w = (::Window) (juce::pointer_sized_uint) window;
    auto* x11 = juce::X11Symbols::getInstance();
    // The lock is held for the whole function, so the attribute query and the image grab both run
    // under it.
    juce::XWindowSystemUtilities::ScopedXLock lock;

    XWindowAttributes attributes{};
    // A null or unviewable window, or a point outside the window's size, returns transparent black
    // before any image is asked for.
    if (window == nullptr || x11->xGetWindowAttributes (display, w, &attributes) == 0 ||
        attributes.map_state != IsViewable || x < 0 || y < 0 || x >= attributes.width || y >= attributes.height)
        return juce::Colours::transparentBlack;

    auto* image = x11->xGetImage (display, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return juce::Colours::transparentBlack;
    // The low 24 bits of the pixel value are taken as the RGB colour with alpha forced opaque; for
    // example a pixel of 0x00336699 gives 0xFF336699.
    const auto pixel = image->f.get_pixel (image, 0, 0);
    x11->xDestroyImage (image);
    return juce::Colour ((juce::uint32) (0xFF000000u | (pixel & 0xFFFFFFu)));
}

void sync()
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // False keeps this process's queued events; the call only waits until the server has handled
    // every request sent so far.
    juce::X11Symbols::getInstance()->xSync (juce::XWindowSystem::getInstance()->getDisplay(), False);
}

bool isDisplayConnection (int fd)
{
    sockaddr_un address{};
    socklen_t length = sizeof (address);
    // getpeername fails for a descriptor that is not a connected socket, and any address family
    // other than Unix sockets is rejected.
    if (getpeername (fd, reinterpret_cast<sockaddr*> (&address), &length) != 0 || address.sun_family != AF_UNIX)
        return false;
    // An abstract socket's name starts with a zero byte.
    const char* path = address.sun_path + (address.sun_path[0] == 0 ? 1 : 0);
    // A name such as /tmp/.X11-unix/X0 matches, with or without the leading zero byte of the
    // abstract form.
    return std::strstr (path, "X11-unix") != nullptr;
}
} // namespace X11Probe
#endif
