/*
 * Checks that Platform resolves the special folders and product sub-paths below the user's home,
 * that an empty or root base folder resolves to nothing, and that the user language comes back
 * lower-cased and can be overridden. Overrides set through Platform::setOverrides are global, so
 * each test that sets one resets them with an empty set before it ends.
 */
#include "platform/Platform.h"
#include "core/ProductConstants.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if !JUCE_WINDOWS
namespace
{
// Points HOME (from which JUCE resolves the user's folders on Linux) at a fresh temporary
// folder for the test's lifetime.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        if (const char* old = std::getenv ("HOME"))
            savedHome = old;
        if (const char* xdg = std::getenv ("XDG_CONFIG_HOME"))
            savedXdg = xdg;
        // The temporary file only names a path, so the folder is created here before HOME points
        // at it.
        home.getFile().createDirectory();
        setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
        // Unset so that no configuration folder outside the temporary home is used.
        unsetenv ("XDG_CONFIG_HOME");
    }

    ~TemporaryHome()
    {
        setenv ("HOME", savedHome.toRawUTF8(), 1);
        // XDG_CONFIG_HOME is put back only if it was set before.
        if (savedXdg.isNotEmpty())
            setenv ("XDG_CONFIG_HOME", savedXdg.toRawUTF8(), 1);
    }

    juce::File folder() const { return home.getFile(); }

private:
    juce::TemporaryFile home;
    juce::String savedHome, savedXdg;
};
} // namespace

TEST (Platform, FoldersResolveUnderTheUsersHome)
{
    TemporaryHome home;

    const auto preference =
        Platform::resolve (Platform::Folder::applicationData, ProductConstants::preferenceFolderPath);
    EXPECT_TRUE (preference.isAChildOf (home.folder()));
    EXPECT_EQ (preference.getFileName(), "Preference");
    EXPECT_EQ (preference.getParentDirectory().getFileName(), "Lumenite Comp");
    EXPECT_EQ (preference.getParentDirectory().getParentDirectory().getFileName(), "Brevind");

    const auto userPresets = Platform::resolve (Platform::Folder::documents, ProductConstants::userPresetFolderPath);
    EXPECT_TRUE (userPresets.isAChildOf (home.folder()));
    EXPECT_TRUE (userPresets.getFullPathName().endsWith ("/Brevind/Lumenite Comp/Preset/UserPreset"));
    EXPECT_TRUE (Platform::specialFolder (Platform::Folder::desktop).isAChildOf (home.folder()));

    // The resolved path does not exist until the folder is created.
    EXPECT_FALSE (Platform::exists (preference));
    ASSERT_TRUE (preference.createDirectory());
    EXPECT_TRUE (Platform::exists (preference));
}
#endif

namespace PlatformTests
{
TEST (Platform, UnresolvableOrRootFoldersGiveNothing)
{
    for (const auto& root : {juce::File(), juce::File ("/")})
    {
        // The first override gives this base folder for every Folder; an empty file and "/" must
        // both make specialFolder and resolve return an empty file.
        Platform::setOverrides ({[root] (Platform::Folder) { return root; }, nullptr});
        EXPECT_EQ (Platform::specialFolder (Platform::Folder::applicationData), juce::File());
        EXPECT_EQ (Platform::resolve (Platform::Folder::documents, ProductConstants::userPresetFolderPath),
                   juce::File());
    }
    Platform::setOverrides ({});
    EXPECT_FALSE (Platform::exists (juce::File()));
}

TEST (Platform, LanguageIsLowerCaseAndOverridable)
{
    // The override's "JA" comes back as "ja".
    Platform::setOverrides ({nullptr, [] { return juce::String ("JA"); }});
    EXPECT_EQ (Platform::userLanguage(), "ja");
    Platform::setOverrides ({});
    const auto language = Platform::userLanguage();
    // Whatever the system language is, it is already lower case.
    EXPECT_EQ (language, language.toLowerCase());
}
} // namespace PlatformTests
