// Linux answers through JUCE, which resolves the folders from HOME and the XDG settings.
#include "Platform.h"

namespace Platform::detail
{
juce::File systemSpecialFolder (Folder folder)
{
    switch (folder)
    {
        case Folder::applicationData:
            return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
        case Folder::documents:
            return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
        case Folder::desktop:
            return juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    }
    return {};
}

bool systemExists (const juce::File& path) { return path.exists(); }

juce::String systemUserLanguage() { return juce::SystemStats::getUserLanguage(); }
} // namespace Platform::detail
