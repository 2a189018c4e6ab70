#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace juce
{
class ComponentPeer;
}

// The few operating-system services the plug-in asks for itself: the user's special
// folders, whether a path exists, the user's language, opening a document or a web page
// with the user's own programs, and whether a window can be seen. Everything else goes
// through JUCE.
namespace Platform
{
enum class Folder
{
    applicationData, // roaming application data (settings, user guides)
    documents,       // presets
    desktop          // start folder of the bank file dialogs
};

// The folder, or an empty File when it cannot be resolved. Never the file-system root:
// callers skip their file work on an empty result.
juce::File specialFolder (Folder folder);

// True when the path names an existing file or folder.
bool exists (const juce::File& path);

// Two-letter ISO 639 code of the user's language ("en", "ja"), lower case; "" if unknown.
juce::String userLanguage();

// Resolves a "/"-separated path relative to a special folder; empty when the folder is.
juce::File resolve (Folder folder, const juce::String& relativePath);

// True for a link we are willing to hand to a browser: "https://", a host, and only the
// characters of a plain address (letters, digits and - . _ ~ : / ? # [ ] @ ! & ( ) * + , ; = %).
bool isAcceptableWebLink (const juce::String& link);

// Opens an existing file with the user's program for its type; true when something was started.
// No command interpreter is involved, so nothing in the path is ever interpreted.
bool openDocument (const juce::File& file);

// Opens an acceptable https:// link (see above) in the user's browser; true when something was
// started. Anything else is refused.
bool openWebLink (const juce::URL& link);

// True while the window system shows a native window (an X11 window id, an HWND): the window
// and every window that holds it are mapped or visible. A host that hides the window around a
// plug-in's makes the plug-in's window unviewable although the plug-in's own stays mapped.
// Null, or a window that no longer exists, is not viewable. Message thread only.
bool isWindowViewable (void* nativeWindow);

// Hands the window system's events that were read but not yet handled on to JUCE. On X11 any
// round trip on JUCE's connection to the display (JUCE polls the pointer that way) reads the events
// that arrived before its reply into Xlib's queue; a host whose loop waits on the connection's file
// descriptor then never wakes for them, so a hidden window shown again would stay unpainted until
// some other event came. Cheap when nothing waits; nothing to do on Windows. Message thread only.
void dispatchQueuedWindowEvents();

// Sends what the window system's connection holds for the display now. On X11 JUCE puts a
// painted window's pixels into Xlib's output buffer and leaves them there until some later call
// sends it; a host that runs JUCE's messages only at its own idle ticks (Linux VST2 hosts) would
// show them a tick or two late. Nothing to do on Windows. Message thread only.
void flushWindowSystem();

// Keeps the picture a window paints into for its next paint. JUCE on Linux drops a window's
// picture 3 s after its last paint and makes a fresh one for the next: new shared memory, touched
// page by page by the plug-in and by the X server, which costs a window shown again after a while
// some 40 ms at 4K before anything shows. Call it at the window's display ticks while the window is
// hidden: the picture (width x height x 4 bytes) then stays until the window goes or paints again.
// Any repaint already waiting is done now, as JUCE's own tick would do next. Nothing to do on
// Windows (JUCE's timer there cannot be held off). Message thread only.
void keepWindowPicture (juce::ComponentPeer& window);

// The two-letter language of a POSIX locale, from the first non-empty of LC_ALL, LC_MESSAGES
// and LANG (any may be null): "C", "C.*" and "POSIX" give "", otherwise the part before '_',
// '.' or '@', lower case.
juce::String languageFromLocale (const char* lcAll, const char* lcMessages, const char* lang);

// Lets tests point the folders and the language elsewhere and record what would be opened.
// Pass nullptr functions to restore the system's answers. Not for use while other threads
// query the platform.
struct Overrides
{
    Overrides() = default;
    Overrides (std::function<juce::File (Folder)> folderOverride,
               std::function<juce::String()> languageOverride = nullptr,
               std::function<bool (const juce::String&)> openerOverride = nullptr)
        : folder (std::move (folderOverride))
        , language (std::move (languageOverride))
        , opener (std::move (openerOverride))
    {
    }

    std::function<juce::File (Folder)> folder;
    std::function<juce::String()> language;
    // Receives the path or link that would be opened; its result is the opener's.
    std::function<bool (const juce::String& target)> opener;
};
void setOverrides (Overrides overrides);

namespace detail
{
// The system's own answers, implemented once per operating system.
juce::File systemSpecialFolder (Folder folder);
bool systemExists (const juce::File& path);
juce::String systemUserLanguage();
// Hands a path or link to the system's opener; true when something was started.
bool systemOpen (const juce::String& target);
} // namespace detail
} // namespace Platform
