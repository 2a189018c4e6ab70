#pragma once

#include <juce_core/juce_core.h>

// The factory presets travel inside the plug-in as one ZIP archive and are unpacked into
// Documents/Brevind/Lumenite Comp/Preset/FactoryPreset_v1_5. Message thread only.

// Unpacks every factory preset, overwriting what is there. Each file is written through a
// temporary sibling, so an interrupted install leaves no cut preset. Stops at the first entry
// that fails; user presets are never touched. Does nothing when the documents folder is unknown.
void installFactoryPresets();

// Installs the factory presets while the marker preset "Bass Amp" is missing.
void ensureFactoryPresets();

// The same from an archive in memory into a preset folder (the parent of the factory folder).
// Returns the number of entries handled before the loop ended, and whether all of them were.
struct FactoryInstallResult
{
    int entriesDone = 0;
    bool complete = false;
};
FactoryInstallResult installFactoryPresetsFrom (const void* archive, size_t size, const juce::File& presetFolder);

// The embedded archive's bytes.
const void* factoryPresetArchiveData();
size_t factoryPresetArchiveSize();
