#include "Platform.h"

namespace Platform
{
namespace
{
Overrides& overrides()
{
    static Overrides instance;
    return instance;
}

bool isUsableFolder (const juce::File& folder)
{
    // An empty path, or the root itself, would put our files where they never belong.
    return folder != juce::File() && folder.getParentDirectory() != folder;
}
} // namespace

juce::File specialFolder (Folder folder)
{
    const auto result = overrides().folder ? overrides().folder (folder) : detail::systemSpecialFolder (folder);
    return isUsableFolder (result) ? result : juce::File();
}

bool exists (const juce::File& path) { return path != juce::File() && detail::systemExists (path); }

juce::String userLanguage()
{
    return (overrides().language ? overrides().language() : detail::systemUserLanguage()).toLowerCase();
}

juce::File resolve (Folder folder, const juce::String& relativePath)
{
    const auto base = specialFolder (folder);
    return base == juce::File() ? juce::File() : base.getChildFile (relativePath);
}

void setOverrides (Overrides newOverrides) { overrides() = std::move (newOverrides); }
} // namespace Platform
