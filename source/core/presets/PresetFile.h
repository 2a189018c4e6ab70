#pragma once

#include "core/ProductConstants.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// Preset files: their folders, the name rules, the writer and the reader. A preset is a JSON
// object with "Info", the version entry and "settings" (every parameter's normalised value, in
// the processor's parameter order). Message thread only.

//==============================================================================
// Folders. Each is empty when the documents folder is unknown; then nothing is read or written.

// Documents/Brevind/Lumenite Comp, created when missing (nothing is created when it is unknown).
juce::File getPresetRoot();
juce::File userPresetFolder();
juce::File factoryPresetFolder();

// True for a regular file (not a folder, device, pipe or socket; links are followed).
bool isRegularFile (const juce::File& file);

//==============================================================================
// Names

// The typed name with the characters that cannot stand in a file name replaced:
// "¥" -> "%", "/" -> "-", ":" -> ";", "*" -> "#", "?" -> "!", "\"" -> "'", "<" -> "(",
// ">" -> ")", "|" -> "-", then "\" -> "-". Nothing else changes; the name is not trimmed.
juce::String sanitisePresetName (const juce::String& typedName);

// Where a typed name is saved: the user folder + separator + sanitised name + ".LumenitePreset"
// (the extension is appended, so dots in the name stay). Empty when nothing may be saved: an
// empty name, an unknown documents folder, a name whose file would not lie directly in the user
// folder, or one that Windows reserves for a device (CON, NUL, COM1, ... before the first dot).
juce::File userPresetFileFor (const juce::String& typedName);

// The name part of a path: the text between the last separator and the last dot; when that is
// empty (no dot, or the dot right after the separator), everything after the last separator.
juce::String presetNamePart (const juce::String& path);

//==============================================================================
// Writing

enum class PresetNumberStyle
{
    fifteenDecimals,   // what the product writes: up to 15 decimal places
    sixteenSignificant // the factory presets: up to 16 significant digits
};

// {"Info": "Preset Name" + name, "Lumenite Comp": "Version <version>", "settings": {...}}.
juce::var buildPresetDocument (juce::AudioProcessor& processor, const juce::String& name);

// The same with the factory presets' version entry: "Lumenite Comp15": "Version 1.5.0".
juce::var buildFactoryPresetDocument (juce::AudioProcessor& processor, const juce::String& name);

// The document as preset text: two-space indents, CR LF line ends, no line end after the last
// brace, non-ASCII characters as raw UTF-8; whole numbers with one decimal ("1.0"), magnitudes of
// at least 1e6 or at most 1e-5 in exponent form ("3e-6"), non-finite numbers as null.
juce::String presetDocumentText (const juce::var& document,
                                 PresetNumberStyle style = PresetNumberStyle::fifteenDecimals);

// One number as the writer writes it.
juce::String presetNumberText (double value, PresetNumberStyle style = PresetNumberStyle::fifteenDecimals);

// Writes the document through a temporary sibling that is renamed over the target. True only
// when the target then holds the new text.
bool writePresetFile (const juce::File& target,
                      const juce::var& document,
                      PresetNumberStyle style = PresetNumberStyle::fifteenDecimals);

// Saves the current values under a typed name in the user folder (created when missing).
// Returns the written file, or an empty File when nothing was saved.
juce::File savePresetByName (juce::AudioProcessor& processor, const juce::String& typedName);

// Writes the current values to a chosen file; ".LumenitePreset" is appended unless the name
// already ends with it (in any case). No folder is created. Returns the written file or empty.
juce::File exportPresetTo (juce::AudioProcessor& processor, const juce::File& chosen);

// The file that exportPresetTo writes for a chosen one (empty for an empty choice).
juce::File exportTargetFor (const juce::File& chosen);

//==============================================================================
// Reading

struct PresetReadResult
{
    bool loaded = false;
    juce::String patchName;  // the file's name part
    juce::String folderName; // the name of the folder holding the file
};

// The preset-load locks: a set flag k keeps the parameter of ProductConstants::noLoadKeyTable[k].
using PresetLoadLocks = std::array<bool, ProductConstants::numPresetLoadLocks>;

// Applies a preset file to the processor. Only a regular file of at most 1 MB whose text is a
// JSON object with a "settings" object is used; otherwise nothing changes. Values are clamped to
// [0, 1]; non-finite numbers, null, arrays and objects are skipped. Parameters under a set
// preset-load lock, "SC Listen" and the host meter "reduction" keep their values.
PresetReadResult readPresetFile (juce::AudioProcessor& processor, const juce::File& file, const PresetLoadLocks& locks);

// The largest preset file the reader accepts.
inline constexpr juce::int64 maxPresetFileBytes = 1024 * 1024;
