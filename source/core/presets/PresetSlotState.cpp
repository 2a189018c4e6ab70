/*
 * Maps the 13 values of PresetSlotState to tree properties through one table of identifier and
 * member-pointer rows, so reading all values, reading one value and writing all values walk the
 * same rows in the same order. forEachSlotProperty resolves each row's variant to a typed member
 * and hands the field to a lambda, and assign converts a juce::var to that field's type.
 * selectionOf and nameOf pick a member from a fixed four-entry table by list number.
 */
#include "PresetSlotState.h"

#include "core/ProductConstants.h"

#include <array>
#include <type_traits>
#include <variant>

namespace
{
// One row per tree property: its identifier and the field that mirrors it.
struct SlotProperty
{
    const juce::Identifier* id;
    // The variant lets one table hold members of three types; std::visit picks the alternative, so
    // the visitor receives an int&, bool& or juce::String&.
    std::variant<int PresetSlotState::*, bool PresetSlotState::*, juce::String PresetSlotState::*> field;
};

// In the order the properties are written (and so recorded by the undo manager).
const std::array<SlotProperty, 13>& slotProperties()
{
    using namespace ProductConstants::Ids;
    using S = PresetSlotState;
    // The count 13 must match the members declared in the header: a field without a row is never
    // read from or written to the tree.
    static const std::array<SlotProperty, 13> table{{
        {&changeAB, &S::activeSlot},
        {&factoryOrUserA, &S::userPatchA},
        {&factoryOrUserB, &S::userPatchB},
        {&patchSelectFactoryA, &S::selectedFactoryA},
        {&patchSelectUserA, &S::selectedUserA},
        {&patchSelectFactoryB, &S::selectedFactoryB},
        {&patchSelectUserB, &S::selectedUserB},
        {&patchNameFactoryA, &S::nameFactoryA},
        {&patchNameUserA, &S::nameUserA},
        {&patchNameFactoryB, &S::nameFactoryB},
        {&patchNameUserB, &S::nameUserB},
        {&patchEditA, &S::patchEditedA},
        {&patchEditB, &S::patchEditedB},
    }};
    return table;
}

// Calls visit (id, field) for every row, with the field of the given state (const or not).
template <typename State, typename Visit>
void forEachSlotProperty (State& state, Visit&& visit)
{
    // State is deduced as const in writeSlotState, so state.*member yields a const reference there
    // and a mutable one in the two read paths.
    for (const auto& row : slotProperties())
        std::visit ([&] (auto member) { visit (*row.id, state.*member); }, row.field);
}

// Any number but 0 to 2 stands for the last list (user B).
size_t listIndex (int list) { return list >= 0 && list < 3 ? (size_t) list : 3; }

// Strings go through toString because a var can hold any type; int and bool use var's conversions,
// so a void var from a missing property gives 0 or false.
template <typename Field>
void assign (Field& field, const juce::var& value)
{
    if constexpr (std::is_same_v<Field, juce::String>)
        field = value.toString();
    else
        field = static_cast<Field> (value);
}
} // namespace

// Entries are in list order, and listIndex sends anything outside 0 to 2 to the last entry, so
// list -1 and list 7 both return selectedUserB.
int& PresetSlotState::selectionOf (int list)
{
    static constexpr int PresetSlotState::*fields[] = {&PresetSlotState::selectedFactoryA,
                                                       &PresetSlotState::selectedUserA,
                                                       &PresetSlotState::selectedFactoryB,
                                                       &PresetSlotState::selectedUserB};
    return this->*fields[listIndex (list)];
}

// Same list order and clamping as selectionOf.
juce::String& PresetSlotState::nameOf (int list)
{
    static constexpr juce::String PresetSlotState::*fields[] = {&PresetSlotState::nameFactoryA,
                                                                &PresetSlotState::nameUserA,
                                                                &PresetSlotState::nameFactoryB,
                                                                &PresetSlotState::nameUserB};
    return this->*fields[listIndex (list)];
}

void PresetSlotState::readSlotState (const juce::ValueTree& tree)
{
    // Every field is overwritten, so a property absent from the tree resets its field instead of
    // keeping the previous value.
    forEachSlotProperty (*this, [&tree] (const juce::Identifier& id, auto& field) { assign (field, tree[id]); });
}

bool PresetSlotState::readSlotProperty (const juce::Identifier& property, const juce::var& value)
{
    // Stays false when no row matches, as for a property that is none of the 13, and then no field
    // changes.
    bool found = false;
    forEachSlotProperty (*this,
                         [&] (const juce::Identifier& id, auto& field)
                         {
                             if (id == property)
                             {
                                 assign (field, value);
                                 found = true;
                             }
                         });
    return found;
}

void PresetSlotState::writeSlotState (juce::ValueTree& tree, juce::UndoManager* undoManager) const
{
    // Each field becomes a juce::var at setProperty, and the table's row order fixes the order in
    // which the undo manager records the changes.
    forEachSlotProperty (
        *this, [&] (const juce::Identifier& id, const auto& field) { tree.setProperty (id, field, undoManager); });
}
