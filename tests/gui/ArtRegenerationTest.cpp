#include "gui/art/ArtManifest.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdio>

// The committed pictures are exactly what the generator in tools/art-gen draws. If this fails
// after a change of the generator, build the target LumeniteRegenerateArt and commit resources/art.
// Text in the pictures is rasterised by the platform's font code, so this runs on Linux only.
#if defined(LUMENITE_ART_GENERATOR) && JUCE_LINUX
TEST (ArtRegeneration, CommittedPicturesMatchTheGenerator)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());

    juce::ChildProcess generator;
    ASSERT_TRUE (generator.start (juce::StringArray{LUMENITE_ART_GENERATOR, folder.getFile().getFullPathName()}));
    // As long as it takes (a sanitizer build on a busy machine is slow); ctest stops a hang.
    ASSERT_TRUE (generator.waitForProcessToFinish (-1));
    ASSERT_EQ (generator.getExitCode(), 0u) << generator.readAllProcessOutput();

    const juce::File committedFolder (LUMENITE_ART_DIR);
    juce::int64 totalBytes = 0;
    int pictures = 0;
    const auto compare = [&] (const ArtManifest::Entry& e)
    {
        SCOPED_TRACE (e.fileName);
        ++pictures;
        const auto committedFile = committedFolder.getChildFile (e.fileName);
        totalBytes += committedFile.getSize();
        const auto committed = juce::ImageFileFormat::loadFrom (committedFile);
        const auto generated = juce::ImageFileFormat::loadFrom (folder.getFile().getChildFile (e.fileName));
        ASSERT_TRUE (committed.isValid());
        ASSERT_TRUE (generated.isValid());
        ASSERT_EQ (committed.getBounds(), generated.getBounds());
        const juce::Image::BitmapData a (committed, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (generated, juce::Image::BitmapData::readOnly);
        int differing = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.getPixelColour (x, y) != b.getPixelColour (x, y))
                    ++differing;
        EXPECT_EQ (differing, 0);
    };
    for (const auto& e : ArtManifest::imageBank)
        compare (e);
    for (const auto& e : ArtManifest::imageBank2)
        compare (e);
    for (const auto& e : ArtManifest::editor)
        compare (e);

    std::printf ("[ art      ] %d pictures, %.2f MiB of PNG data\n", pictures, (double) totalBytes / (1024.0 * 1024.0));
    RecordProperty ("ArtBytes", (int) totalBytes);
    EXPECT_LE (totalBytes, 10 * 1024 * 1024) << "the pictures exceed their 10 MiB budget";

    folder.getFile().deleteRecursively();
}
#endif
