// Windows only: a guide held open by a viewer (no delete sharing) really cannot be deleted, and
// the opener then opens it as it is.
#include "core/ProductConstants.h"
#include "gui/editor/UserGuide.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

TEST (UserGuideWindows, AGuideHeldOpenIsOpenedUnchanged)
{
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("lumenite-guide-" + juce::Uuid().toString());
    ASSERT_TRUE (root.createDirectory().wasOk());
    juce::StringArray opened;
    Platform::setOverrides ({[root] (Platform::Folder) { return root; },
                             [] { return juce::String ("ja"); },
                             [&opened] (const juce::String& target)
                             {
                                 opened.add (target);
                                 return true;
                             }});

    const auto english = root.getChildFile (ProductConstants::userGuidePath);
    ASSERT_TRUE (english.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (english.replaceWithText ("old"));

    // The way a viewer holds a document: readable by others, not deletable.
    const auto handle = CreateFileW (english.getFullPathName().toWideCharPointer(),
                                     GENERIC_READ,
                                     FILE_SHARE_READ,
                                     nullptr,
                                     OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL,
                                     nullptr);
    ASSERT_NE (handle, INVALID_HANDLE_VALUE);

    openUserGuide();
    CloseHandle (handle);

    EXPECT_EQ (opened, juce::StringArray (english.getFullPathName()));
    EXPECT_EQ (english.loadFileAsString(), "old");
    Platform::setOverrides ({});
    root.deleteRecursively();
}
