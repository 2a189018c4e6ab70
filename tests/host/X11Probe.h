#pragma once

// What the X server shows and who talks to it, seen from the host's side: the colour of a point of
// a window as it appears on the display, and whether a file descriptor is a connection to the
// display (a plug-in's window system traffic arrives there). Linux only.

#include <juce_graphics/juce_graphics.h>

namespace X11Probe
{
// The colour the display shows at a point of the window (its own pixels), opaque; transparent
// black while the window is not viewable.
juce::Colour pixelAt (void* window, int x, int y);

// Sends this process's pending requests to the X server and waits until it has handled them (a
// window shown or hidden is then shown or hidden for every client).
void sync();

// True for a socket connected to the X server.
bool isDisplayConnection (int fd);
} // namespace X11Probe
