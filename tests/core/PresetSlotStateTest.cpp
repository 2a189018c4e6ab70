// The slot state's table: which tree property mirrors which field, and the undo of a write.
#include "core/presets/PresetSlotState.h"
#include "core/ProductConstants.h"

#include <gtest/gtest.h>

namespace PresetSlotStateTests
{
namespace
{
using namespace ProductConstants::Ids;

// A property of the tree that is none of the slots'.
const juce::Identifier otherProperty ("Threshold");

PresetSlotState sampleState()
{
    PresetSlotState s;
    s.activeSlot = 1;
    s.userPatchA = true;
    for (int list = 0; list < 4; ++list)
    {
        s.selectionOf (list) = 10 + list;
        s.nameOf (list) = "Preset " + juce::String (list);
    }
    s.patchEditedB = true;
    return s;
}
} // namespace

TEST (PresetSlotState, EveryListAndSlotHasItsOwnPropertyAndOneUndoTakesTheWriteBack)
{
    juce::ValueTree tree ("Lumenite_Param");
    tree.setProperty (otherProperty, 0.5, nullptr);
    juce::UndoManager undo;
    undo.beginNewTransaction();
    sampleState().writeSlotState (tree, &undo);

    // The 13 browser state properties beside the one that was there.
    EXPECT_EQ (tree.getNumProperties(), 14);
    for (const auto& id : ProductConstants::browserStateIds())
        EXPECT_TRUE (tree.hasProperty (id)) << id.toString();

    // Lists in the order factory A, user A, factory B, user B.
    const juce::Identifier selections[] = {
        patchSelectFactoryA, patchSelectUserA, patchSelectFactoryB, patchSelectUserB};
    const juce::Identifier names[] = {patchNameFactoryA, patchNameUserA, patchNameFactoryB, patchNameUserB};
    for (int list = 0; list < 4; ++list)
    {
        EXPECT_EQ ((int) tree[selections[list]], 10 + list) << list;
        EXPECT_EQ (tree[names[list]].toString(), "Preset " + juce::String (list)) << list;
    }
    EXPECT_EQ ((int) tree[changeAB], 1);
    EXPECT_TRUE ((bool) tree[factoryOrUserA]);
    EXPECT_FALSE ((bool) tree[factoryOrUserB]);
    EXPECT_FALSE ((bool) tree[patchEditA]);
    EXPECT_TRUE ((bool) tree[patchEditB]);

    // Read back whole, and one property at a time.
    PresetSlotState back;
    back.readSlotState (tree);
    PresetSlotState single;
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto id = tree.getPropertyName (i);
        EXPECT_EQ (single.readSlotProperty (id, tree[id]), id != otherProperty) << id.toString();
    }
    for (const auto* s : {&back, &single})
    {
        EXPECT_EQ (s->activeSlot, 1);
        EXPECT_TRUE (s->userPatchA);
        EXPECT_FALSE (s->userPatchB);
        EXPECT_EQ (s->selectedUserB, 13);
        EXPECT_EQ (s->nameFactoryB, "Preset 2");
        EXPECT_FALSE (s->patchEditedA);
        EXPECT_TRUE (s->patchEditedB);
    }

    // Writing the same values again records nothing; one undo takes the whole first write back.
    undo.beginNewTransaction();
    back.writeSlotState (tree, &undo);
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), 0);
    ASSERT_TRUE (undo.undo());
    EXPECT_FALSE (undo.canUndo());
    EXPECT_EQ (tree.getNumProperties(), 1);
}
} // namespace PresetSlotStateTests
