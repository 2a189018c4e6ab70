#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The few operating-system services the plug-in asks for itself: the user's special
// folders, whether a path exists, and the user's language. Everything else goes through JUCE.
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

// Lets tests point the folders and the language elsewhere. Pass nullptr functions to
// restore the system's answers. Not for use while other threads query the platform.
struct Overrides
{
    std::function<juce::File (Folder)> folder;
    std::function<juce::String()> language;
};
void setOverrides (Overrides overrides);

namespace detail
{
// The system's own answers, implemented once per operating system.
juce::File systemSpecialFolder (Folder folder);
bool systemExists (const juce::File& path);
juce::String systemUserLanguage();
} // namespace detail
} // namespace Platform
