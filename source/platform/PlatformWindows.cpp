// Windows answers straight from the shell and the locale settings. Folders are looked up,
// never created: callers decide whether to create anything below them.
#include "Platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <iterator>

namespace Platform::detail
{
namespace
{
int csidlFor (Folder folder)
{
    switch (folder)
    {
        case Folder::applicationData:
            return CSIDL_APPDATA;
        case Folder::documents:
            return CSIDL_PERSONAL;
        case Folder::desktop:
            return CSIDL_DESKTOP;
    }
    return -1;
}
} // namespace

juce::File systemSpecialFolder (Folder folder)
{
    const auto csidl = csidlFor (folder);
    WCHAR buffer[MAX_PATH + 1] = {};
    if (csidl < 0 || !SHGetSpecialFolderPathW (nullptr, buffer, csidl, FALSE))
        return {};

    const juce::String path (buffer);
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

bool systemExists (const juce::File& path)
{
    return GetFileAttributesW (path.getFullPathName().toWideCharPointer()) != INVALID_FILE_ATTRIBUTES;
}

juce::String systemUserLanguage()
{
    // ISO 639 names are at most 9 characters including the terminator.
    WCHAR buffer[16] = {};
    if (GetLocaleInfoW (LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, buffer, static_cast<int> (std::size (buffer))) <=
        0)
        return {};
    return juce::String (buffer);
}
} // namespace Platform::detail

namespace Platform::detail
{
// The shell's "open" verb on the path or link itself: no command interpreter is involved.
bool systemOpen (const juce::String& target)
{
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof (info);
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = target.toWideCharPointer();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW (&info) != FALSE;
}
} // namespace Platform::detail
