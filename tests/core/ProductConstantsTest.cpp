#include "core/ProductConstants.h"
#include "FontData.h"

#include <gtest/gtest.h>

using namespace ProductConstants;

TEST (ProductConstants, IdentityAndRelativePaths)
{
    EXPECT_EQ (productName, "Lumenite Comp");
    EXPECT_EQ (makerName, "Brevind");
    EXPECT_EQ (versionText, "1.7.13");
    EXPECT_EQ (productKey, "lumenite-comp1");
    EXPECT_EQ (productFolderPath, "Brevind/Lumenite Comp");
    EXPECT_EQ (preferenceFolderPath, "Brevind/Lumenite Comp/Preference");
    EXPECT_EQ (userGuidePath, "Brevind/Lumenite Comp/Documentation/LumeniteComp_User_Guide_v1_7.pdf");
    EXPECT_EQ (userGuidePathJapanese, "Brevind/Lumenite Comp/Documentation/LumeniteComp_User_Guide_Japanese_v1_7.pdf");
    EXPECT_EQ (userPresetFolderPath, "Brevind/Lumenite Comp/Preset/UserPreset");
    EXPECT_EQ (factoryPresetFolderPath, "Brevind/Lumenite Comp/Preset/FactoryPreset_v1_5");
    EXPECT_TRUE (factoryPresetFolderPath.endsWith (factoryPresetSetName));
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
