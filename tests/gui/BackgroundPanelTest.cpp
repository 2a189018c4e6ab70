/*
 * Checks which pictures the editor's background panel shows and where it places them. The cases
 * cover every meter floor, normal and compact meters, mono and stereo input, and several UI
 * scales, plus a check that the panel buffers its images only once. Each case sets the user option
 * and the processor flags first, then builds a fresh KQ_Plugin_Template_Editor from those values
 * and reaches the panel's images through EditorTestAccess. Pictures are matched by the identity of
 * their decoded pixel data against the manifest picture of the expected file name, not pixel by
 * pixel.
 */
#include "support/EditorTestAccess.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace BackgroundPanelTests
{
namespace
{
using A = EditorTestAccess;

// The decoded picture of a file of the manifest, from the image cache.
juce::Image picture (const char* fileName)
{
    // Searches the three manifest tables for the file name. Because the tables are walked through
    // raw pointers, each table's count is picked by matching its data pointer.
    for (const auto* list : {ArtManifest::imageBank.data(), ArtManifest::imageBank2.data(), ArtManifest::editor.data()})
    {
        const std::size_t count = list == ArtManifest::imageBank.data()    ? ArtManifest::imageBank.size()
                                  : list == ArtManifest::imageBank2.data() ? ArtManifest::imageBank2.size()
                                                                           : ArtManifest::editor.size();
        for (std::size_t i = 0; i < count; ++i)
            if (std::strcmp (list[i].fileName, fileName) == 0)
            {
                const auto resource = ArtImages::resourceFor (list[i].bank, list[i].member);
                return ArtImages::decode (resource.data, resource.size);
            }
    }
    // An unknown name fails the test and returns an invalid image, which samePicture then rejects.
    ADD_FAILURE() << "no picture " << fileName;
    return {};
}

bool samePicture (const juce::Image& shown, const char* fileName)
{
    const auto expected = picture (fileName);
    // Compares the pixel-data objects rather than the pixels, so a match means the shown image
    // shares the decoded buffer. An invalid expected picture never matches.
    return expected.isValid() && shown.getPixelData() == expected.getPixelData();
}

struct Case
{
    float floor;
    const char* background; // normal layout
    const char* overlay;    // normal layout
    const char* compactOverlay;
};

// -60 and -10 have overlays and compact overlays of their own but borrow the -30 and -20
// backgrounds. The -30.5 case shows that the floor is matched exactly, not rounded.
const Case cases[] = {
    {-60.0f, "background_floor30.png", "A034_meter_scale_60.png", "overlay_compact_60.png"},
    {-50.0f, "background_floor50.png", "A033_meter_scale_50.png", "overlay_compact_50.png"},
    {-40.0f, "background_floor40.png", "A032_meter_scale_40.png", "overlay_compact_40.png"},
    {-30.0f, "background_floor30.png", "A031_meter_scale_30.png", "overlay_compact_30.png"},
    {-20.0f, "background_floor20.png", "A030_meter_scale_20.png", "overlay_compact_20.png"},
    {-10.0f, "background_floor20.png", "A029_meter_scale_10.png", "overlay_compact_10.png"},
    // Any other value shows the -30 pictures.
    {-45.0f, "background_floor30.png", "A031_meter_scale_30.png", "overlay_compact_30.png"},
    {-30.5f, "background_floor30.png", "A031_meter_scale_30.png", "overlay_compact_30.png"},
};
} // namespace

TEST (BackgroundPanel, PicturesAndBoundsForEveryFloorLayoutAndInput)
{
    GuiTest::TemporaryFolders folders;
    Image_Bank keepDecoded; // holds the bank's pictures in the cache while comparing

    for (bool mono : {false, true})
    {
        GuiTest::TestProcessor harness (mono);
        auto& p = harness.processor;
        p.settingsLoaded = true;
        for (bool compact : {false, true})
            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String (c.floor) + (compact ? " compact" : " normal") +
                              (mono ? " mono" : " stereo"));
                // The floor reaches the editor through the user option, not through the processor.
                UserOptions::update ([&] (UserOptions::Values& v) { v.Option_Meter_Scale = c.floor; });
                p.savedUiScale = 1.0f;
                p.compactMeters = compact;
                // Each case gets a fresh editor, built after the option and the flags are set.
                KQ_Plugin_Template_Editor editor (p);
                auto& panel = A::panel (editor);

                const char* artwork = mono ? (compact ? "panel_mono_compact.png" : "panel_mono_normal.png")
                                           : (compact ? "panel_stereo_compact.png" : "panel_stereo_normal.png");
                EXPECT_TRUE (samePicture (panel.backgroundImage->getImage(), artwork)) << artwork;
                EXPECT_TRUE (
                    samePicture (A::background (editor).getImage(), compact ? "background_compact.png" : c.background));
                EXPECT_TRUE (samePicture (panel.meterScaleImage->getImage(), compact ? c.compactOverlay : c.overlay));

                // At scale 1 the panel shows half the artwork's pixel height (1180 gives 590, 890
                // gives 445) across the full editor width.
                const int artworkHeight = compact ? 890 : 1180;
                EXPECT_EQ (panel.backgroundImage->getBounds(),
                           juce::Rectangle<int> (0, 0, editor.getWidth(), (int) (artworkHeight * 0.5)));
                // Compact overlays are full panel pictures that cover the artwork exactly, while
                // the normal overlay is a narrow strip at a fixed place.
                if (compact)
                    EXPECT_EQ (panel.meterScaleImage->getBounds(), panel.backgroundImage->getBounds());
                else
                    EXPECT_EQ (panel.meterScaleImage->getBounds(), juce::Rectangle<int> (805, 61, 23, 266));
            }
    }
}

TEST (BackgroundPanel, OverlayAndArtworkBoundsAtOtherScales)
{
    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor harness;
    auto& p = harness.processor;
    p.settingsLoaded = true;

    struct ScaleCase
    {
        float scale;
        bool compact;
        juce::Rectangle<int> artwork, overlay;
    };
    // Bounds are the artwork's pixels x scale / 2, truncated. At 1.25, 1740 x 0.625 = 1087.5 and
    // 890 x 0.625 = 556.25 give 1087 x 556. At 1.5 with normal meters, 1180 x 0.75 = 885.
    const ScaleCase scales[] = {
        {2.0f, false, {0, 0, 1740, 1180}, {1610, 122, 44, 531}},
        {1.5f, false, {0, 0, 1305, 885}, {1207, 91, 33, 398}},
        {2.0f, true, {0, 0, 1740, 890}, {0, 0, 1740, 890}},
        {1.25f, true, {0, 0, 1087, 556}, {0, 0, 1087, 556}},
    };
    for (const auto& c : scales)
    {
        SCOPED_TRACE (juce::String (c.scale) + (c.compact ? " compact" : " normal"));
        // One processor serves every case, and each editor is built after the scale and the layout
        // have been changed.
        p.savedUiScale = c.scale;
        p.compactMeters = c.compact;
        KQ_Plugin_Template_Editor editor (p);
        EXPECT_EQ (A::panel (editor).backgroundImage->getBounds(), c.artwork);
        EXPECT_EQ (A::panel (editor).meterScaleImage->getBounds(), c.overlay);
    }
}

TEST (BackgroundPanel, BuffersItsImagesOnce)
{
    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor harness;
    UI_Panel panel (harness.processor);
    // A new panel starts unbuffered.
    EXPECT_FALSE (panel.imagesBuffered);
    panel.bufferImagesOnce();
    EXPECT_TRUE (panel.imagesBuffered);
    auto* cached = panel.backgroundImage->getCachedComponentImage();
    ASSERT_NE (cached, nullptr);
    // A second call must keep the same cached image object rather than create a new one.
    panel.bufferImagesOnce();
    EXPECT_EQ (panel.backgroundImage->getCachedComponentImage(), cached);
}
} // namespace BackgroundPanelTests
