#pragma once

// What the kept-window host tests share: what the plug-in's window shows (the editor, the resize
// hint or nothing yet) and the drum-like signal their audio threads play. Linux only.

#include "host/X11Probe.h"
#include "support/PrivateHome.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace KeptWindow
{
// What a window of the plug-in's size shows, from five points: all the hint's backdrop (the resize
// hint), all one other colour (nothing drawn yet), or the editor.
enum class Look
{
    nothing,
    hint,
    editor
};

inline Look lookOf (void* window, int width, int height)
{
    const juce::Colour hintBackdrop (0xFF0B1214);
    const juce::Point<int> points[] = {{width / 8, height / 8},
                                       {width * 7 / 8, height / 8},
                                       {width / 8, height * 7 / 8},
                                       {width * 7 / 8, height * 7 / 8},
                                       {width / 2, height / 4}};
    const auto first = X11Probe::pixelAt (window, points[0].x, points[0].y);
    bool allSame = true;
    for (const auto& p : points)
        allSame = allSame && X11Probe::pixelAt (window, p.x, p.y) == first;
    if (!allSame)
        return Look::editor;
    return first == hintBackdrop ? Look::hint : Look::nothing;
}

// The colours along the top of the editor (its preset bar, which stays still while the meters
// move), to tell the editor drawn from anything else the window could show.
inline std::vector<juce::Colour> topBar (void* window, int width, int height)
{
    std::vector<juce::Colour> colours;
    for (int i = 1; i < 10; ++i)
        colours.push_back (X11Probe::pixelAt (window, width * i / 10, height / 40));
    return colours;
}

// An opening: the display, the scale saved (0: no settings file) and the editor's final size there.
struct Opening
{
    int displayWidth, displayHeight;
    float saved;
    int width, height;

    bool isOn (juce::Rectangle<int> displayArea) const
    {
        return displayArea.getWidth() == displayWidth && displayArea.getHeight() == displayHeight;
    }

    juce::String name() const
    {
        return juce::String (displayWidth) + " x " + juce::String (displayHeight) + ", " +
               (saved > 0.0f ? "saved " + juce::String (saved) : juce::String ("no settings"));
    }

    // The settings file with the saved scale, or no preference folder at all, as for a new user
    // (a missing file in an existing folder reads as every default).
    void arrangeSettings (const PrivateHome& home) const
    {
        if (saved > 0.0f)
            home.writeSettings ("\"Option_Resize_Scale\": " + juce::String (saved));
        else
            home.settingsFile().getParentDirectory().deleteRecursively();
    }
};

// The openings on the two test displays (1920 x 1080, and 3840 x 2160 with
// LUMENITE_XVFB_SCREEN=3840x2160x24): without a settings file, and with saved scales below, inside
// and above the display's limits.
inline constexpr Opening openings[] = {
    // Full HD: the display's default 0.8; 345 x 237 to 1344 x 940, and the window never below 400 x 300.
    {1920, 1080, 0.0f, 696, 472},
    {1920, 1080, 0.35f, 442, 300},
    {1920, 1080, 1.0f, 870, 590},
    {1920, 1080, 1.7f, 1344, 911},
    // WQHD and over: the display's default 1.09; 691 x 475 to 2688 x 1836 (the window's height
    // rounded up by the aspect ratio).
    {3840, 2160, 0.0f, 948, 643},
    {3840, 2160, 0.3f, 700, 475},
    {3840, 2160, 2.0f, 1740, 1180},
    {3840, 2160, 4.0f, 2688, 1823},
};

// How many shared-memory segments of at least `bytes` this process made that still exist: on an X
// server with shared memory, the pictures JUCE's windows paint into (one per window that has one).
inline int sharedPicturesOfAtLeast (long long bytes)
{
    std::ifstream list ("/proc/sysvipc/shm");
    std::string line;
    std::getline (list, line); // the column names
    int count = 0;
    while (std::getline (list, line))
    {
        // key shmid perms size cpid ...
        std::istringstream fields (line);
        long long key = 0, id = 0, perms = 0, size = 0, creator = 0;
        if (fields >> key >> id >> perms >> size >> creator && creator == (long long) getpid() && size >= bytes)
            ++count;
    }
    return count;
}

// One sample of a decaying 100 Hz hit every quarter second (at 48 kHz), so that meters always move.
inline float drumSample (long long sample, double sampleRate)
{
    const auto sinceHit = (double) (sample % 12000);
    return (float) (0.8 * std::exp (-sinceHit / 2400.0) *
                    std::sin (2.0 * juce::MathConstants<double>::pi * 100.0 * sinceHit / sampleRate));
}
} // namespace KeptWindow
