// The Windows platform layer against the real system (run under Wine in CI). The test run has a
// Wine prefix of its own; these tests also check that it really keeps every write inside it.
#include "core/ProductConstants.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace
{
juce::String environment (const wchar_t* name)
{
    WCHAR buffer[1024] = {};
    const auto length = GetEnvironmentVariableW (name, buffer, 1024);
    return length > 0 && length < 1024 ? juce::String (buffer) : juce::String();
}

// Wine's kernel32 maps a Windows path to the Unix path behind it; real Windows has no such export.
using UnixFileNameFunction = char* (*) (const WCHAR*);
UnixFileNameFunction wineUnixFileName()
{
    const auto kernel = GetModuleHandleW (L"kernel32.dll");
    return kernel == nullptr ? nullptr
                             : reinterpret_cast<UnixFileNameFunction> (
                                   reinterpret_cast<void*> (GetProcAddress (kernel, "wine_get_unix_file_name")));
}

juce::String unixPathOf (UnixFileNameFunction toUnix, const juce::File& file)
{
    auto* name = toUnix (file.getFullPathName().toWideCharPointer());
    if (name == nullptr)
        return {};
    const juce::String result (juce::CharPointer_UTF8 (name), juce::CharPointer_UTF8 (name + strlen (name)));
    HeapFree (GetProcessHeap(), 0, name);
    return result;
}

struct FolderCase
{
    Platform::Folder folder;
    const char* belowProfile;
};
constexpr FolderCase folderCases[] = {{Platform::Folder::applicationData, "AppData\\Roaming"},
                                      {Platform::Folder::documents, "Documents"},
                                      {Platform::Folder::desktop, "Desktop"}};

class PlatformWindows : public ::testing::Test
{
protected:
    void SetUp() override { Platform::setOverrides ({}); }
};
} // namespace

TEST_F (PlatformWindows, SpecialFoldersAreTheUsersShellFolders)
{
    const auto profile = environment (L"USERPROFILE");
    ASSERT_TRUE (profile.startsWithIgnoreCase ("C:\\users\\")) << profile;

    for (const auto& c : folderCases)
        EXPECT_TRUE (
            Platform::specialFolder (c.folder).getFullPathName().equalsIgnoreCase (profile + "\\" + c.belowProfile))
            << Platform::specialFolder (c.folder).getFullPathName();

    const auto preferences =
        Platform::resolve (Platform::Folder::applicationData, ProductConstants::preferenceFolderPath);
    EXPECT_TRUE (preferences.getFullPathName().equalsIgnoreCase (
        profile + "\\AppData\\Roaming\\Brevind\\Lumenite Comp\\Preference"))
        << preferences.getFullPathName();
}

TEST_F (PlatformWindows, ExistsSeesFilesAndFoldersByTheirWideNames)
{
    const auto base = Platform::resolve (Platform::Folder::applicationData, "Brevind/Lumenite Comp Exists Test");
    ASSERT_TRUE (base.createDirectory());

    // Names outside the ANSI code page catch a narrow-character lookup.
    const auto folder = base.getChildFile (juce::CharPointer_UTF8 ("Pr\xc3\xa9"
                                                                   "f\xc3\xa9rence \xe6\x97\xa5\xe6\x9c\xac"));
    const auto file = folder.getChildFile (
        juce::CharPointer_UTF8 ("\xe3\x83\x97\xe3\x83\xaa\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88.xml"));
    EXPECT_FALSE (Platform::exists (folder));
    ASSERT_TRUE (folder.createDirectory());
    EXPECT_TRUE (Platform::exists (folder));
    EXPECT_FALSE (Platform::exists (file));
    ASSERT_TRUE (file.replaceWithText ("<preset/>"));
    EXPECT_TRUE (Platform::exists (file));
    EXPECT_FALSE (Platform::exists (folder.getChildFile ("missing/deeper.xml")));

    ASSERT_TRUE (base.deleteRecursively());
    EXPECT_FALSE (Platform::exists (file));
    EXPECT_FALSE (Platform::exists (base));
}

TEST_F (PlatformWindows, UserFoldersStayInsideTheTestPrefix)
{
    const auto toUnix = wineUnixFileName();
    if (toUnix == nullptr)
        GTEST_SKIP() << "not running under Wine";
    const auto prefix = environment (L"WINEPREFIX");
    ASSERT_TRUE (prefix.startsWith ("/")) << "the test run sets its own WINEPREFIX";

    // Wine links Documents, Desktop and friends into the Unix home folder unless the prefix
    // replaced those links by real folders (a link shows as a reparse point).
    for (const auto& c : folderCases)
    {
        const auto folder = Platform::specialFolder (c.folder);
        const auto attributes = GetFileAttributesW (folder.getFullPathName().toWideCharPointer());
        ASSERT_NE (attributes, INVALID_FILE_ATTRIBUTES) << folder.getFullPathName();
        EXPECT_EQ (attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << folder.getFullPathName() << " is a link";
        EXPECT_TRUE (unixPathOf (toUnix, folder).startsWith (prefix + "/")) << unixPathOf (toUnix, folder);
    }

    // A file written below the settings folder lands in the prefix too.
    const auto probeFolder = Platform::resolve (Platform::Folder::applicationData, "Brevind/Lumenite Comp Probe Test");
    const auto probe = probeFolder.getChildFile ("Preference/probe.txt");
    ASSERT_TRUE (probe.getParentDirectory().createDirectory());
    ASSERT_TRUE (probe.replaceWithText ("probe"));
    EXPECT_TRUE (unixPathOf (toUnix, probe).startsWith (prefix + "/")) << unixPathOf (toUnix, probe);
    EXPECT_TRUE (probeFolder.deleteRecursively());
}

// Run once per locale by ctest (LUMENITE_EXPECTED_LANGUAGE names the answer), not by the
// normal test listing.
TEST (PlatformWindowsLanguage, FollowsTheUsersLocale)
{
    const auto expected = environment (L"LUMENITE_EXPECTED_LANGUAGE");
    if (expected.isEmpty())
        GTEST_SKIP() << "ctest runs this once per locale";
    Platform::setOverrides ({});
    EXPECT_EQ (Platform::userLanguage(), expected);
}
