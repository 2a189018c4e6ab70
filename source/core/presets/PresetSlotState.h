#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The compare slots A and B of the preset bar: the active slot, each slot's kind (factory or
// user preset) and edited mark, and the selected row and preset name of each of the four lists.
// The 13 values are mirrored into properties of the parameter tree's root, written through the
// processor's undo manager, so that an undo or redo brings them back with the parameter values.
// Lists are numbered factory A, user A, factory B, user B; slots 0 (A) and 1 (B).
struct PresetSlotState
{
    int activeSlot = 0;
    bool userPatchA = false, userPatchB = false;
    int selectedFactoryA = -1, selectedUserA = -1, selectedFactoryB = -1, selectedUserB = -1;
    juce::String nameFactoryA, nameUserA, nameFactoryB, nameUserB;
    bool patchEditedA = false, patchEditedB = false;

    int& selectionOf (int list);
    juce::String& nameOf (int list);
    bool& userPatchOf (int slot) { return slot == 0 ? userPatchA : userPatchB; }
    bool& editedOf (int slot) { return slot == 0 ? patchEditedA : patchEditedB; }
    static int slotOf (int list) { return list / 2; }
    static int otherOf (int list) { return list ^ 1; } // the other list of the same slot

    // All 13 values from the tree's properties (a missing property reads as 0, false or empty).
    void readSlotState (const juce::ValueTree& tree);

    // The value of one tree property; false when the property is none of the 13.
    bool readSlotProperty (const juce::Identifier& property, const juce::var& value);

    // All 13 values into the tree, in a fixed order, through the undo manager (an equal value
    // records nothing).
    void writeSlotState (juce::ValueTree& tree, juce::UndoManager* undoManager) const;
};
