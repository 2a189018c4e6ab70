#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The product's identity, folder layout, colours, fonts, browser-state identifiers and
// preset-load lock table. One definition for the whole library; everything is read-only.
namespace ProductConstants
{
// Identity and file names
extern const juce::String productName;
extern const juce::String makerName;
extern const juce::String versionText;
extern const juce::String productKey;
extern const juce::String presetFileExtension;
extern const juce::String bankFileExtension;
extern const juce::String factoryPresetSetName;
extern const juce::String userGuideFileName;
extern const juce::String userGuideFileNameJapanese;

// Folder paths relative to the application-data or Documents folder ("/"-separated)
extern const juce::String productFolderPath;
extern const juce::String preferenceFolderPath;
extern const juce::String userGuidePath;
extern const juce::String userGuidePathJapanese;
extern const juce::String userPresetFolderPath;
extern const juce::String factoryPresetFolderPath;

// Ties preset-load lock flag i to a settings key and the parameter it keeps unchanged.
struct NoLoadKey
{
    const char* settingsKey;
    const char* parameterId;
};
constexpr int numPresetLoadLocks = 13;
constexpr int numSavedPresetLoadLocks = 7; // rows 8..13 are placeholders
extern const std::array<NoLoadKey, numPresetLoadLocks> noLoadKeyTable;

// Colours
extern const juce::Colour presetNameTextColour;
extern const juce::Colour scrollbarThumbColour;
extern const juce::Colour listTextColour;
extern const juce::Colour accentColour;
extern const juce::Colour listRowColour;
extern const juce::Colour listSelectedRowColour;
extern const juce::Colour listRowLineColour;
extern const juce::Colour labelBackgroundColour;

// Fonts, built from the embedded font data on first use. When the data is refused the
// default font is returned instead.
juce::Font listFont();
juce::Font presetNameFont();
juce::Font captionFont();
juce::Font readoutFont();
juce::Font knobFont();

// A font made from TrueType data, or the default font when the data is refused.
juce::Font fontFromData (const void* data, size_t size);

// Browser state properties on the parameter tree's root
namespace Ids
{
extern const juce::Identifier patchEditA;
extern const juce::Identifier patchEditB;
extern const juce::Identifier patchSelectFactoryA;
extern const juce::Identifier patchSelectFactoryB;
extern const juce::Identifier patchSelectUserA;
extern const juce::Identifier patchSelectUserB;
extern const juce::Identifier factoryOrUserA;
extern const juce::Identifier factoryOrUserB;
extern const juce::Identifier changeAB;
extern const juce::Identifier patchNameFactoryA;
extern const juce::Identifier patchNameUserA;
extern const juce::Identifier patchNameFactoryB;
extern const juce::Identifier patchNameUserB;
} // namespace Ids

// The 13 identifiers in their fixed order
const std::array<juce::Identifier, 13>& browserStateIds();
} // namespace ProductConstants
