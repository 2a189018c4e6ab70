/*
 * Defines the product constants declared in the header: identity strings, folder paths joined from
 * them, the preset-load lock table, palette colours, five lazily built fonts and the browser-state
 * identifiers. Font data goes through fontFromData, which checks the table directory before asking
 * the framework for a typeface and falls back to the default font. A FontSet singleton builds all
 * five fonts together on the first accessor call and keeps them until the framework's shutdown
 * deletes it. browserStateIds hands out the identifiers in one fixed order.
 */
#include "ProductConstants.h"

#include "FontData.h"
#include "Palette.h"
#include "ProductVersion.h"

namespace ProductConstants
{
const juce::String productName{"Lumenite Comp"};
const juce::String makerName{"Brevind"};
const juce::String versionText{productVersion};
const juce::String productKey{"lumenite-comp1"};
const juce::String presetFileExtension{"LumenitePreset"};
const juce::String bankFileExtension{"kqb"};
const juce::String factoryPresetSetName{"FactoryPreset_v1_5"};
const juce::String userGuideFileName{"LumeniteComp_User_Guide_v1_7.pdf"};
const juce::String userGuideFileNameJapanese{"LumeniteComp_User_Guide_Japanese_v1_7.pdf"};

// These strings join strings defined above them, which works because namespace-scope objects in
// one file are initialized in order of definition; the folder is the maker name, a slash and the
// product name, and the preference folder appends "/Preference" to that.
const juce::String productFolderPath{makerName + "/" + productName};
const juce::String preferenceFolderPath{productFolderPath + "/Preference"};
const juce::String userGuidePath{productFolderPath + "/Documentation/" + userGuideFileName};
const juce::String userGuidePathJapanese{productFolderPath + "/Documentation/" + userGuideFileNameJapanese};
const juce::String userPresetFolderPath{productFolderPath + "/Preset/UserPreset"};
const juce::String factoryPresetFolderPath{productFolderPath + "/Preset/" + factoryPresetSetName};

// Row i pairs a settings key with the parameter it locks; the first seven name real parameters,
// and the last six use their one-based row number as both key and parameter.
const std::array<NoLoadKey, numPresetLoadLocks> noLoadKeyTable{{
    {"No_Th_Load", "Threshold"},
    {"No_In_Load", "Input"},
    {"No_Ou_Load", "Output"},
    {"No_Mi_Load", "Master Mix"},
    {"No_AF_Load", "Analog Flavor"},
    {"No_SC_Load", "SC Filter"},
    {"No_OV_Load", "OverSampling"},
    {"8", "8"},
    {"9", "9"},
    {"10", "10"},
    {"11", "11"},
    {"12", "12"},
    {"13", "13"},
}};

const juce::Colour presetNameTextColour{Palette::presetNameText};
const juce::Colour scrollbarThumbColour{Palette::scrollbarThumb};
const juce::Colour listTextColour{Palette::listText};
const juce::Colour accentColour{Palette::accent};
const juce::Colour listRowColour{Palette::listRow};
const juce::Colour listSelectedRowColour{Palette::listSelectedRow};
const juce::Colour listRowLineColour{Palette::listRowLine};
const juce::Colour labelBackgroundColour{Palette::backdrop};

namespace
{
// True when the data starts with a well-formed TrueType/OpenType table directory. JUCE 7.0.5's
// Linux font code dereferences a null face when FreeType refuses the data, so data is checked
// before it gets there.
bool looksLikeFontData (const void* data, size_t size)
{
    // Twelve bytes is the directory header whose version and table count are read below, so
    // anything shorter cannot hold one.
    if (data == nullptr || size < 12)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto version = juce::ByteOrder::bigEndianInt (bytes);
    // Only the three version tags in this test pass, so data of any other format is refused before
    // the typeface code sees it.
    if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ && version != 0x74727565 /* true */)
        return false;

    // Table records are 16 bytes each from byte 12; ten tables need 12 + 160 = 172 bytes, and a
    // count of at most 65535 cannot overflow this sum.
    const auto numTables = (size_t) juce::ByteOrder::bigEndianShort (bytes + 4);
    if (numTables == 0 || 12 + 16 * numTables > size)
        return false;

    for (size_t i = 0; i < numTables; ++i)
    {
        const auto* record = bytes + 12 + 16 * i;
        const auto offset = (size_t) juce::ByteOrder::bigEndianInt (record + 8);
        const auto length = (size_t) juce::ByteOrder::bigEndianInt (record + 12);
        // Writing the test as length > size - offset avoids overflowing offset + length, and
        // checking offset > size first keeps the subtraction from wrapping; with size 1000, offset
        // 900 and length 200, 200 > 100 refuses the data.
        if (offset > size || length > size - offset)
            return false;
    }
    return true;
}
} // namespace

juce::Font fontFromData (const void* data, size_t size)
{
    // The typeface call can still return null for data that passes the directory check, and that
    // case also falls through to the default font.
    if (looksLikeFontData (data, size))
        if (auto typeface = juce::Typeface::createSystemTypefaceFor (data, size))
            return juce::Font (typeface);
    return juce::Font(); // data refused: the default font, never a null typeface
}

namespace
{
// Holds the five fonts. Created on first use and deleted when JUCE shuts down, so the
// typefaces never outlive the font machinery (nothing is built during static init).
class FontSet : private juce::DeletedAtShutdown
{
public:
    // The five fonts are built once here, and any that is refused becomes the default font without
    // affecting the others.
    FontSet()
        : list (make (FontData::RobotoMono_700Bold_ttf, FontData::RobotoMono_700Bold_ttfSize))
        , presetName (make (FontData::Baloo2_700Bold_ttf, FontData::Baloo2_700Bold_ttfSize))
        , caption (make (FontData::Baloo2_600SemiBold_ttf, FontData::Baloo2_600SemiBold_ttfSize))
        , readout (make (FontData::Nunito_700Bold_ttf, FontData::Nunito_700Bold_ttfSize))
        , knob (make (FontData::Quicksand_700Bold_ttf, FontData::Quicksand_700Bold_ttfSize))
    {
    }

    // Clearing the instance pointer means a later getInstance builds a new set instead of
    // returning the deleted one.
    ~FontSet() override { clearSingletonInstance(); }

    const juce::Font list, presetName, caption, readout, knob;

    // The false argument lets the singleton be created again after it has been deleted.
    JUCE_DECLARE_SINGLETON (FontSet, false)

private:
    static juce::Font make (const char* data, int size) { return fontFromData (data, (size_t) size); }
};

JUCE_IMPLEMENT_SINGLETON (FontSet)
} // namespace

// The first call to any of these accessors builds all five fonts; each call returns a copy of the
// cached font.
juce::Font listFont() { return FontSet::getInstance()->list; }
juce::Font presetNameFont() { return FontSet::getInstance()->presetName; }
juce::Font captionFont() { return FontSet::getInstance()->caption; }
juce::Font readoutFont() { return FontSet::getInstance()->readout; }
juce::Font knobFont() { return FontSet::getInstance()->knob; }

namespace Ids
{
const juce::Identifier patchEditA{"Patch_Edit_A"};
const juce::Identifier patchEditB{"Patch_Edit_B"};
const juce::Identifier patchSelectFactoryA{"Undo_PatchSelect_Factory_A"};
const juce::Identifier patchSelectFactoryB{"Undo_PatchSelect_Factory_B"};
const juce::Identifier patchSelectUserA{"Undo_PatchSelect_User_A"};
const juce::Identifier patchSelectUserB{"Undo_PatchSelect_User_B"};
const juce::Identifier factoryOrUserA{"Undo_Factory_or_UserA"};
const juce::Identifier factoryOrUserB{"Undo_Factory_or_UserB"};
const juce::Identifier changeAB{"Undo_Change_AB"};
const juce::Identifier patchNameFactoryA{"Undo_PatchName_Factory_A"};
const juce::Identifier patchNameUserA{"Undo_PatchName_User_A"};
const juce::Identifier patchNameFactoryB{"Undo_PatchName_Factory_B"};
const juce::Identifier patchNameUserB{"Undo_PatchName_User_B"};
} // namespace Ids

// The array is built on the first call and keeps the order of the Ids definitions, so callers can
// rely on its index positions.
const std::array<juce::Identifier, 13>& browserStateIds()
{
    static const std::array<juce::Identifier, 13> ids{Ids::patchEditA,
                                                      Ids::patchEditB,
                                                      Ids::patchSelectFactoryA,
                                                      Ids::patchSelectFactoryB,
                                                      Ids::patchSelectUserA,
                                                      Ids::patchSelectUserB,
                                                      Ids::factoryOrUserA,
                                                      Ids::factoryOrUserB,
                                                      Ids::changeAB,
                                                      Ids::patchNameFactoryA,
                                                      Ids::patchNameUserA,
                                                      Ids::patchNameFactoryB,
                                                      Ids::patchNameUserB};
    return ids;
}
} // namespace ProductConstants
