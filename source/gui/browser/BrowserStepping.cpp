// Preset stepping with the previous and next buttons, and the preset name label.
#include "BrowserComponent.h"

#include "FactoryPresets.h"
#include "core/PluginProcessor.h"
#include "core/ProductConstants.h"
#include "core/presets/PresetFile.h"
#include "gui/panel/KnobMaster.h"

namespace
{
// The factory list starts with this preset; stepping re-installs the set when it is missing.
juce::File factoryDefaultPreset()
{
    const auto folder = factoryPresetFolder();
    if (folder == juce::File())
        return {};
    return folder.getChildFile ("-Default-." + ProductConstants::presetFileExtension);
}
} // namespace

juce::String BrowserComponent::displayName (const juce::String& path) { return presetNamePart (path); }

void BrowserComponent::stepPreset (int step)
{
    processor.browserChangingValues = true;

    const auto marker = factoryDefaultPreset();
    if (marker == juce::File() || !marker.existsAsFile())
    {
        ensureFactoryPresets();
        factoryBrowser (activeSlot).rebuildAllLists();
    }

    knobMaster->resetScListen();
    processor.restoredUserPatchA = false;
    processor.restoredUserPatchB = false;

    {
        const juce::ScopedLock lock (processor.stateLock);
        // Edits made before the step are undone on their own, not with the step.
        flushParameters();
        undoManager->beginNewTransaction ("AAA");

        for (auto* b : browsers())
            b->loadOnSelect = true;
        setPatchEdited (activeSlot == 0 ? "A" : "B", false);

        const int slot = activeSlot;
        if (userPatchOf (slot))
        {
            auto& u = userBrowser (slot);
            u.stepPreset (step);
            nameOf (slot * 2 + 1) = u.getPatchName();
        }
        else
        {
            auto& f = factoryBrowser (slot);
            // "Default" is the unselected start: its first step lands on the default preset,
            // the list's first row, so one more step is taken.
            if (nameOf (slot * 2) == "Default")
                f.stepPreset (step);
            f.stepPreset (step);
            nameOf (slot * 2) = f.getPatchName();
        }

        for (auto* b : browsers())
            b->loadOnSelect = false;
    }

    labelDirty = true;
    nameLabel->repaint();
    knobMaster->undoRedoImage->repaint();
}

void BrowserComponent::updatePresetLabel()
{
    using namespace ProductConstants::Ids;

    const int slot = activeSlot, other = 1 - activeSlot;
    const bool user = userPatchOf (slot);
    const int kind = user ? 1 : 0;
    const int mine = slot * 2 + kind, theirs = other * 2 + kind;
    auto& list = user ? userBrowser (slot) : factoryBrowser (slot);

    if (selectionOf (mine) != -1 || selectionOf (theirs) != -1)
    {
        auto name = displayName (list.getSelectedPresetPath());
        if (name.isEmpty())
            name = list.getSearchField().isVisible() ? "Search" : "Default";
        nameOf (mine) = name;
    }

    if (user)
    {
        if (slot == 0 && (processor.restoredUserPatchA.load() || processor.restoredUserPatchB.load()))
            nameUserA = stateTree[patchNameUserA].toString();
        else if (slot == 1 && processor.restoredUserPatchB.load())
            nameUserB = stateTree[patchNameUserB].toString();
    }

    const auto text = (editedOf (slot) ? "*" : "") + nameOf (mine);
    nameLabel->setText (text, juce::dontSendNotification);
    labelDirty = false;
}
