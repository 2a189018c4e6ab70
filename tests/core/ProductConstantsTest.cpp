#include "core/ProductConstants.h"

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
