#include "core/ProductConstants.h"
#include "FontData.h"

#include <gtest/gtest.h>

namespace ProductConstantsTests
{
using namespace ProductConstants;

// The version reads as numbers, and every folder is a relative path inside the product's folder, so
// no file lands outside it on any platform.
TEST (ProductConstants, FoldersStayInsideTheProductFolder)
{
    EXPECT_TRUE (versionText.matchesWildcard ("*.*.*", false) && versionText.containsOnly ("0123456789."));

    const juce::String folders[] = {
        preferenceFolderPath, userGuidePath, userGuidePathJapanese, userPresetFolderPath, factoryPresetFolderPath};
    for (const auto& path : {productFolderPath, folders[0], folders[1], folders[2], folders[3], folders[4]})
    {
        EXPECT_FALSE (juce::File::isAbsolutePath (path)) << path;
        EXPECT_FALSE (path.startsWith ("/") || path.containsChar ('\\') || path.contains (":")) << path;
        EXPECT_FALSE (juce::StringArray::fromTokens (path, "/", "").contains ("..")) << path;
    }
    for (const auto& path : folders)
        EXPECT_TRUE (path.startsWith (productFolderPath + "/")) << path;

    EXPECT_TRUE (userGuidePath.endsWith ("/" + userGuideFileName));
    EXPECT_TRUE (userGuidePathJapanese.endsWith ("/" + userGuideFileNameJapanese));
    EXPECT_TRUE (factoryPresetFolderPath.endsWith ("/" + factoryPresetSetName));
    EXPECT_NE (userPresetFolderPath, factoryPresetFolderPath);
}

TEST (ProductConstants, NoLoadKeyTableHasSevenRealRowsAndSixPlaceholders)
{
    ASSERT_EQ (noLoadKeyTable.size(), 13u);
    EXPECT_STREQ (noLoadKeyTable[0].settingsKey, "No_Th_Load");
    EXPECT_STREQ (noLoadKeyTable[0].parameterId, "Threshold");
    EXPECT_STREQ (noLoadKeyTable[6].settingsKey, "No_OV_Load");
    EXPECT_STREQ (noLoadKeyTable[6].parameterId, "OverSampling");
    for (size_t row = 7; row < 13; ++row)
    {
        const auto text = juce::String ((int) row + 1);
        EXPECT_EQ (text, noLoadKeyTable[row].settingsKey);
        EXPECT_EQ (text, noLoadKeyTable[row].parameterId);
    }
}

TEST (ProductConstants, FontsComeFromTheEmbeddedDataOrFallBack)
{
    struct Case
    {
        juce::Font font;
        const char* family;
    };
    const Case cases[] = {{listFont(), "Roboto Mono"},
                          {presetNameFont(), "Baloo 2"},
                          {captionFont(), "Baloo 2"},
                          {readoutFont(), "Nunito"},
                          {knobFont(), "Quicksand"}};
    for (const auto& c : cases)
    {
        EXPECT_TRUE (c.font.getTypefaceName().startsWith (c.family)) << c.font.getTypefaceName();
        EXPECT_FLOAT_EQ (c.font.getHeight(), 14.0f);
    }
#if !JUCE_WINDOWS
    // JUCE's Windows typefaces loaded from memory report no style (GDI picks the installed
    // weight by family name), so only the other systems can check it here.
    EXPECT_TRUE (listFont().getTypefaceStyle().contains ("Bold"));
#endif

    // Data the font engine refuses gives the default font instead of a null typeface.
    const char garbage[] = "not a font at all";
    const auto fallback = fontFromData (garbage, sizeof (garbage));
    EXPECT_EQ (fallback.getTypefaceName(), juce::Font().getTypefaceName());
    EXPECT_EQ (fontFromData (nullptr, 0).getTypefaceName(), juce::Font().getTypefaceName());
    EXPECT_EQ (fontFromData (FontData::RobotoMono_700Bold_ttf, 200).getTypefaceName(), juce::Font().getTypefaceName())
        << "a truncated font is refused";
}
} // namespace ProductConstantsTests
