// Opening documents and links, and the language of a POSIX locale.
#include "platform/Platform.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace OpenerTests
{
// The third override stands in for the opener, so every link or document that gets through is
// recorded and reported as opened, and no real program starts.
TEST (PlatformOpener, OnlyPlainHttpsLinksAreOpened)
{
    juce::StringArray opened;
    Platform::setOverrides ({nullptr,
                             nullptr,
                             [&opened] (const juce::String& target)
                             {
                                 opened.add (target);
                                 return true;
                             }});

    const struct
    {
        const char* link;
        bool accepted;
    } cases[] = {
        {"https://example.com/download?v=1.8#win", true},
        {"https://user@example.com:8443/a_b-c~d/(x)*+,;=%20", true},
        {"http://example.com/", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:443/", false},
        {"https://example.com/a\"b", false},
        {"https://example.com/a b", false},
        {"https://example.com/$(touch x)", false},
        {"https://example.com/a'b", false},
        {"https://example.com/a\\b", false},
        {"https://example.com/<a>", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    // Each link is checked by the predicate and by openWebLink, which must reach the opener
    // exactly once for an accepted link and never for a rejected one; the rejected cases cover a
    // missing or empty host, quotes, spaces, shell substitution, backslashes, angle brackets and
    // other schemes.
    for (const auto& c : cases)
    {
        EXPECT_EQ (Platform::isAcceptableWebLink (c.link), c.accepted) << c.link;
        opened.clear();
        EXPECT_EQ (Platform::openWebLink (juce::URL (c.link)), c.accepted) << c.link;
        EXPECT_EQ (opened.size(), c.accepted ? 1 : 0) << c.link;
    }

    // Documents: only existing files reach the opener, with their full path.
    juce::TemporaryFile file (".pdf");
    opened.clear();
    // The temporary file only names a path until text is written, so this first attempt finds no
    // file.
    EXPECT_FALSE (Platform::openDocument (file.getFile()));
    ASSERT_TRUE (file.getFile().replaceWithText ("%PDF-"));
    EXPECT_TRUE (Platform::openDocument (file.getFile()));
    EXPECT_FALSE (Platform::openDocument (juce::File()));
    // Only the opening made after the file was written was recorded.
    EXPECT_EQ (opened, juce::StringArray (file.getFile().getFullPathName()));
    // Clears the overrides so that later tests reach the real platform.
    Platform::setOverrides ({});
}

TEST (PlatformOpener, LanguageFromTheLocaleVariables)
{
    const struct
    {
        const char *lcAll, *lcMessages, *lang, *language;
    } cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", "ja"},
        {nullptr, nullptr, "ja", "ja"},
        {nullptr, nullptr, "de_DE@euro", "de"},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, "C", ""},
        {nullptr, nullptr, "POSIX", ""},
        {"", nullptr, "ja_JP", "ja"},
        {"de_DE", nullptr, "ja_JP", "de"},
        {nullptr, "fr_FR.UTF-8", "ja_JP", "fr"},
        {"", "", "EN_us", "en"},
        {nullptr, nullptr, nullptr, ""},
    };
    // The cases show the order LC_ALL, then LC_MESSAGES, then LANG, with an empty string treated
    // as unset; the language is the lower-cased part before any _, . or @ (for example
    // "de_DE@euro" gives "de"), and C or POSIX give none.
    for (const auto& c : cases)
        EXPECT_EQ (Platform::languageFromLocale (c.lcAll, c.lcMessages, c.lang), c.language)
            << (c.lcAll ? c.lcAll : "-") << ' ' << (c.lcMessages ? c.lcMessages : "-") << ' '
            << (c.lang ? c.lang : "-");
}

#if JUCE_LINUX
// Run by ctest with a stand-in xdg-open first on PATH that writes its arguments, one per line, to
// the file named by LUMENITE_OPEN_RECORD (see tests/CMakeLists.txt).
TEST (PlatformOpenerProcess, ThePathArrivesAsOneUnchangedArgument)
{
    const char* record = std::getenv ("LUMENITE_OPEN_RECORD");
    if (record == nullptr)
        GTEST_SKIP() << "run through ctest, which provides the stand-in opener";

    const juce::File recordFile (record);
    recordFile.deleteFile();
    const auto folder = juce::File::createTempFile ("open");
    ASSERT_TRUE (folder.createDirectory());
    // A shell would create the marker in the working folder.
    const auto marker = juce::File::getCurrentWorkingDirectory().getChildFile ("lumenite-opener-marker");
    marker.deleteFile();
    // If this name passed through a shell, the quotes would split it and $(...) would create the
    // marker file.
    const auto document = folder.getChildFile ("My Guide \"v1\" $(touch lumenite-opener-marker).pdf");
    ASSERT_TRUE (document.replaceWithText ("%PDF-"));

    Platform::setOverrides ({});
    ASSERT_TRUE (Platform::openDocument (document));

    // The record is polled for until it appears or the patience time runs out.
    const auto end = juce::Time::currentTimeMillis() + testPatienceMs;
    while (!recordFile.existsAsFile() && juce::Time::currentTimeMillis() < end)
        juce::Thread::sleep (10);
    // A single line means the opener got exactly one argument, the full path unchanged.
    EXPECT_EQ (recordFile.loadFileAsString(), document.getFullPathName() + "\n");
    EXPECT_FALSE (marker.exists());
    folder.deleteRecursively();
    recordFile.deleteFile();
}
#endif
} // namespace OpenerTests
