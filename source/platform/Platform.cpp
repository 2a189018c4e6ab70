/*
 * Routes each platform question to the test override when one is set, and to the per-system
 * function in detail otherwise, then applies the same checks to either answer. Folders that are
 * empty or the root become an empty File, an empty path never exists, languages come back lower
 * case, and files and links are checked before anything reaches the opener. The overrides sit in
 * one function-local static replaced as a whole by setOverrides, with no locking around it.
 */
#include "Platform.h"

namespace Platform
{
namespace
{
// Built on first use with empty functions, so until setOverrides is called every query goes to the
// system.
Overrides& overrides()
{
    static Overrides instance;
    return instance;
}

// A root is recognised as the one folder that is its own parent.
bool isUsableFolder (const juce::File& folder)
{
    // An empty path, or the root itself, would put our files where they never belong.
    return folder != juce::File() && folder.getParentDirectory() != folder;
}
} // namespace

juce::File specialFolder (Folder folder)
{
    // An override's answer goes through the same usability check, so a test folder that is the
    // root also comes back empty.
    const auto result = overrides().folder ? overrides().folder (folder) : detail::systemSpecialFolder (folder);
    return isUsableFolder (result) ? result : juce::File();
}

bool exists (const juce::File& path) { return path != juce::File() && detail::systemExists (path); }

juce::String userLanguage()
{
    // The override's answer is lower-cased too, so an override giving "EN" yields "en".
    return (overrides().language ? overrides().language() : detail::systemUserLanguage()).toLowerCase();
}

juce::File resolve (Folder folder, const juce::String& relativePath)
{
    const auto base = specialFolder (folder);
    return base == juce::File() ? juce::File() : base.getChildFile (relativePath);
}

bool isAcceptableWebLink (const juce::String& link)
{
    const juce::String scheme ("https://");
    if (!link.startsWith (scheme))
        return false;

    // The host: what follows any user name and precedes the port, the path, the query or the fragment.
    const auto authority = link.substring (scheme.length()).initialSectionNotContaining ("/?#");
    const auto host = authority.fromLastOccurrenceOf ("@", false, false);
    if (host.isEmpty() || host.startsWithChar (':'))
        return false;

    // The whole link is checked, not just the host, so a space, a quote, a backslash or any
    // non-ASCII character refuses it.
    return link.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~:/?#[]@!&()*+,;=%");
}

bool openDocument (const juce::File& file)
{
    if (!exists (file))
        return false;
    const auto target = file.getFullPathName();
    return overrides().opener ? overrides().opener (target) : detail::systemOpen (target);
}

bool openWebLink (const juce::URL& link)
{
    // The check runs on the exact string handed to the opener.
    const auto target = link.toString (true);
    if (!isAcceptableWebLink (target))
        return false;
    return overrides().opener ? overrides().opener (target) : detail::systemOpen (target);
}

juce::String languageFromLocale (const char* lcAll, const char* lcMessages, const char* lang)
{
    juce::String locale;
    // The first variable that is set and non-empty wins; when all are null or empty the locale
    // stays empty and the result is "".
    for (const char* candidate : {lcAll, lcMessages, lang})
        if (candidate != nullptr && *candidate != 0)
        {
            locale = juce::String::fromUTF8 (candidate);
            break;
        }

    if (locale == "C" || locale.startsWith ("C.") || locale == "POSIX")
        return {};
    // "pt_BR.UTF-8" gives "pt" and "de@euro" gives "de"; a longer code before the separator is
    // kept whole.
    return locale.initialSectionNotContaining ("_.@").toLowerCase();
}

// Passing a default Overrides restores the system's answers.
void setOverrides (Overrides newOverrides) { overrides() = std::move (newOverrides); }
} // namespace Platform
