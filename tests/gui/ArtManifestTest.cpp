/*
 * Checks the art manifest tables, both against themselves and against the embedded resource data.
 * The tests cover bank sizes and member order, file-name prefixes, the recorded sizes and frame
 * counts of selected pictures, and how film strips divide into frames. They also check which
 * pictures each meter floor selects, and that every entry is embedded under its resource name and
 * decodes at its recorded size. Entries are reached through the tables imageBank, imageBank2 and
 * editor, using the index constants of PictureA, PictureB and EditorPicture. decodeEmbedded is the
 * one route from an entry to its pixels.
 */
#include "gui/art/ArtManifest.h"
#include "ArtData.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ArtManifestTests
{
namespace
{
namespace PictureA = ArtManifest::PictureA;
namespace PictureB = ArtManifest::PictureB;

// Looks up the entry's resource name in the embedded data and decodes it with JUCE's format
// detection. A missing resource yields an invalid image, which callers test with isValid.
juce::Image decodeEmbedded (const ArtManifest::Entry& e)
{
    int size = 0;
    const auto* data = ArtData::getNamedResource (e.resourceName, size);
    if (data == nullptr)
        return {};
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

template <typename Table>
void expectMembersInOrder (const Table& table, ArtManifest::Bank bank, char prefix)
{
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        const auto& e = table[i];
        SCOPED_TRACE (e.fileName);
        EXPECT_EQ (e.bank, bank);
        // An entry's member must equal its position, so table[i] and a member index always name
        // the same picture.
        EXPECT_EQ (e.member, (int) i);
        // A prefix of 0 skips the name check; the editor table uses this.
        if (prefix != 0)
        {
            char expected[8];
            // Builds the expected start of the name and compares it with the first five
            // characters; for example, prefix 'A' and index 7 give "A007_".
            std::snprintf (expected, sizeof (expected), "%c%03d_", prefix, (int) i);
            EXPECT_EQ (std::string (e.fileName).substr (0, 5), expected);
        }
    }
}
} // namespace

TEST (ArtManifest, BanksHoldTheirMembersInOrder)
{
    // These counts are fixed, so adding or removing a picture fails here until the numbers are
    // updated too.
    EXPECT_EQ (ArtManifest::imageBank.size(), 155u);
    EXPECT_EQ (ArtManifest::imageBank2.size(), 117u);
    EXPECT_EQ (ArtManifest::editor.size(), 28u);
    expectMembersInOrder (ArtManifest::imageBank, ArtManifest::Bank::imageBank, 'A');
    expectMembersInOrder (ArtManifest::imageBank2, ArtManifest::Bank::imageBank2, 'B');
    expectMembersInOrder (ArtManifest::editor, ArtManifest::Bank::editor, 0);
}

TEST (ArtManifest, SizesOfSelectedMembers)
{
    struct Case
    {
        // Holds a reference into the manifest, so each case reads the table's own stored values.
        const ArtManifest::Entry& entry;
        int width, height, frames;
    };
    // frames is 0 for a single picture, 1 for graphReset, and 137 or 91 for film strips.
    // notice2022 + 7 reaches a later picture in a run that is addressed by offset from notice2022.
    const Case cases[]{
        {ArtManifest::imageBank[PictureA::saveDialog], 840, 266, 0},
        {ArtManifest::imageBank[PictureA::meterScaleFloor10], 42, 530, 0},
        {ArtManifest::imageBank[PictureA::optionKnob], 96, 96, 0},
        {ArtManifest::imageBank[PictureA::choiceSmallCompModern], 115, 115, 0},
        {ArtManifest::imageBank[PictureA::choiceSmallGlueDeepBass], 117, 117, 0},
        {ArtManifest::imageBank2[PictureB::thresholdStrip], 140, 17810, 137},
        {ArtManifest::imageBank2[PictureB::ratioStrip], 134, 17810, 137},
        {ArtManifest::imageBank2[PictureB::attackGrey], 130, 130, 0},
        {ArtManifest::imageBank2[PictureB::outputStrip], 136, 17810, 137},
        {ArtManifest::imageBank2[PictureB::preampMixStrip], 130, 11102, 91},
        {ArtManifest::imageBank2[PictureB::masterMixStrip], 101, 8736, 91},
        {ArtManifest::imageBank2[PictureB::graphReset], 112, 40, 1},
        {ArtManifest::imageBank2[PictureB::noiseThumb], 46, 46, 0},
        {ArtManifest::imageBank2[PictureB::noiseFill], 143, 8, 0},
        {ArtManifest::editor[ArtManifest::EditorPicture::backgroundFloor30], 870, 590, 0},
        {ArtManifest::editor[ArtManifest::EditorPicture::backgroundCompact], 870, 445, 0},
        {ArtManifest::editor[ArtManifest::EditorPicture::panelMonoNormal], 1740, 1180, 0},
        {ArtManifest::editor[ArtManifest::EditorPicture::panelStereoCompact], 1740, 890, 0},
        {ArtManifest::editor[ArtManifest::compactOverlayForFloor (-10)], 1740, 890, 0},
        {ArtManifest::editor[ArtManifest::EditorPicture::optionsPanel], 1740, 842, 0},
        {ArtManifest::editor[ArtManifest::EditorPicture::notice2022], 288, 30, 0},
        {ArtManifest::editor[ArtManifest::EditorPicture::notice2022 + 7], 288, 30, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entry.fileName);
        EXPECT_EQ (c.entry.width, c.width);
        EXPECT_EQ (c.entry.height, c.height);
        EXPECT_EQ (c.entry.frames, c.frames);
    }
}

TEST (ArtManifest, StripsDivideIntoWholeFrames)
{
    int strips = 0, frames = 0;
    for (const auto& e : ArtManifest::imageBank2)
    {
        // Pictures with 0 or 1 frames are not strips and are skipped.
        if (e.frames <= 1)
            continue;
        SCOPED_TRACE (e.fileName);
        ++strips;
        frames += e.frames;
        EXPECT_EQ (e.height % e.frames, 0);
        // For thresholdStrip, 17810 / 137 = 130 pixels per frame, with no rows left over.
        EXPECT_EQ (e.frameHeight() * e.frames, e.height);
    }
    EXPECT_EQ (strips, 13);
    // 8 x 137 + 5 x 91 = 1551 frames in total across the 13 strips.
    EXPECT_EQ (frames, 8 * 137 + 5 * 91);
    EXPECT_EQ (ArtManifest::imageBank2[PictureB::thresholdStrip].frameHeight(), 130);
    EXPECT_EQ (ArtManifest::imageBank2[PictureB::inputStrip].frameHeight(), 124);
}

TEST (ArtManifest, FloorsChooseTheirPictures)
{
    struct Case
    {
        int floor, background, overlay, compactOverlay;
    };
    using namespace ArtManifest::EditorPicture;
    using namespace ArtManifest::PictureA;
    // Only -50, -40, -30 and -20 have backgrounds of their own: -60 shares the -30 background and
    // -10 shares the -20 one. Values not in the list, such as -45 and 0, get every -30 picture.
    // Compact overlays are consecutive indices, from -60 upward in steps of 10 dB.
    const Case cases[]{{-60, backgroundFloor30, meterScaleFloor60, overlayCompactFloor60},
                       {-50, backgroundFloor50, meterScaleFloor50, overlayCompactFloor60 + 1},
                       {-40, backgroundFloor40, meterScaleFloor40, overlayCompactFloor60 + 2},
                       {-30, backgroundFloor30, meterScaleFloor30, overlayCompactFloor60 + 3},
                       {-20, backgroundFloor20, meterScaleFloor20, overlayCompactFloor60 + 4},
                       {-10, backgroundFloor20, meterScaleFloor10, overlayCompactFloor60 + 5},
                       {-45, backgroundFloor30, meterScaleFloor30, overlayCompactFloor60 + 3},
                       {0, backgroundFloor30, meterScaleFloor30, overlayCompactFloor60 + 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.floor);
        EXPECT_EQ (ArtManifest::editorBackgroundForFloor (c.floor), c.background);
        EXPECT_EQ (ArtManifest::meterScaleOverlayForFloor (c.floor), c.overlay);
        EXPECT_EQ (ArtManifest::compactOverlayForFloor (c.floor), c.compactOverlay);
    }
    EXPECT_EQ (ArtManifest::panelArtwork (true, false), panelMonoNormal);
    EXPECT_EQ (ArtManifest::panelArtwork (false, true), panelStereoCompact);
}

// Every picture of the manifest is embedded under its resource name and decodes at its size;
// nothing else is embedded.
TEST (ArtManifest, EveryPictureIsEmbeddedAtItsSize)
{
    std::set<std::string> names;
    const auto check = [&] (const ArtManifest::Entry& e)
    {
        SCOPED_TRACE (e.fileName);
        // The resource name must be the file name with each '.' replaced by '_'.
        EXPECT_EQ (juce::String (e.fileName).replaceCharacter ('.', '_'), juce::String (e.resourceName));
        // insert returns false for a name already seen, which catches duplicates across all three
        // tables.
        EXPECT_TRUE (names.insert (e.fileName).second) << "file name used twice";
        const auto image = decodeEmbedded (e);
        // An ASSERT inside the lambda returns only from the lambda, so the remaining entries are
        // still checked after a decoding failure.
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), e.width);
        EXPECT_EQ (image.getHeight(), e.height);
    };
    for (const auto& e : ArtManifest::imageBank)
        check (e);
    for (const auto& e : ArtManifest::imageBank2)
        check (e);
    for (const auto& e : ArtManifest::editor)
        check (e);
    // names holds one entry per distinct file name, so any extra embedded resource would make the
    // resource count larger than this.
    EXPECT_EQ (ArtData::namedResourceListSize, (int) names.size());
}
} // namespace ArtManifestTests
