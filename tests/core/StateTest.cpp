/*
 * Tests how the plugin processor saves its state with getStateInformation and restores it with
 * setStateInformation. The checks cover the parameter tree, the browser-state properties on the
 * tree's root, the A/B snapshot and the parameter cache that the signal path reads. Helpers in the
 * anonymous namespace move parameters off their defaults, save and restore blocks, wrap
 * hand-edited XML in a binary chunk, and collect every tree parameter's normalised value for
 * comparison. The tests cover fresh chunks, round trips, moving the active slot to A on restore,
 * malformed and randomly damaged chunks, non-finite values, swapAB and storeParameters.
 */
#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

namespace StateTests
{
using namespace ProductConstants::Ids;

namespace
{
// The id must name a parameter of the tree, because the pointer from getParameter is dereferenced
// without a check.
juce::RangedAudioParameter& param (KQ_Plugin_Template& p, const char* id) { return *p.apvts.getParameter (id); }

// Sets every tree parameter to a distinct non-default position, the way host automation does.
void automateAllParameters (KQ_Plugin_Template& p)
{
    // The counter gives each parameter its own raw position: the first gets 0.07, the second
    // 0.099, and the tenth (i = 9) gets 0.07 + 0.261 = 0.331.
    int i = 0;
    for (const auto& id : ParamIds::all())
    {
        auto& prm = *p.apvts.getParameter (id);
        // Round-tripping through the parameter's own range lands a stepped or two-state parameter
        // on a position it can really hold, so a later exact comparison with a restored value does
        // not differ by the snap.
        auto snapped = [&prm] (float v) { return prm.convertTo0to1 (prm.convertFrom0to1 (v)); };
        const auto raw = 0.07f + 0.029f * (float) i++;
        auto target = snapped (raw);
        // If the snapped target matches the default, the mirrored position is used instead. For
        // example, a two-state parameter with default 0 snaps raw 0.07 to 0, and 1 - 0.07 = 0.93
        // snaps to 1, so it still moves.
        if (std::abs (target - prm.getDefaultValue()) < 1.0e-4f)
            target = snapped (1.0f - raw);
        // Notifying the host goes through the same path as automation, so listeners and the cache
        // see the change.
        prm.setValueNotifyingHost (target);
    }
}

juce::MemoryBlock save (KQ_Plugin_Template& p)
{
    juce::MemoryBlock block;
    // The chunk is produced exactly as a host would request it.
    p.getStateInformation (block);
    return block;
}

void restore (KQ_Plugin_Template& p, const juce::MemoryBlock& block)
{
    // setStateInformation takes an int size, so the block's size is narrowed here.
    p.setStateInformation (block.getData(), (int) block.getSize());
}

juce::MemoryBlock chunkFromXml (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    // copyXmlToBinary writes the same header-plus-text format that setStateInformation reads,
    // which lets tests feed XML they have edited.
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// Keying by id makes map equality compare parameter by parameter, whatever order the tree lists
// them in.
std::map<juce::String, float> normalisedValues (KQ_Plugin_Template& p)
{
    std::map<juce::String, float> values;
    for (const auto& id : ParamIds::all())
        values[id] = param (p, id.toRawUTF8()).getValue();
    return values;
}
} // namespace

TEST (State, FreshChunkCarriesInitialBrowserStateAndDefaults)
{
    KQ_Plugin_Template p;
    const auto block = save (p);

    // The chunk needs more than its two 32-bit header words to hold any XML text.
    ASSERT_GT (block.getSize(), 9u);
    // The first four bytes, read little-endian, must be the header word that the malformed-chunk
    // cases alter on purpose.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (block.getData()), 0x21324356u);

    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Lumenite_Param");

    // Browser-state properties are stored as text attributes on the root, so the expected values
    // are strings.
    const std::map<juce::Identifier, juce::String> expected{{patchSelectFactoryA, "-1"},
                                                            {patchSelectFactoryB, "-1"},
                                                            {patchSelectUserA, "-1"},
                                                            {patchSelectUserB, "-1"},
                                                            {factoryOrUserA, "0"},
                                                            {factoryOrUserB, "0"},
                                                            {changeAB, "0"},
                                                            {patchNameFactoryA, "Default"},
                                                            {patchNameUserA, "Default"},
                                                            {patchNameFactoryB, "Default"},
                                                            {patchNameUserB, "Default"},
                                                            {patchEditA, "0"},
                                                            {patchEditB, "0"}};
    for (const auto& [id, text] : expected)
        EXPECT_EQ (xml->getStringAttribute (id), text) << id.toString();

    // Readers rely on names and values only, never on the children's order.
    int children = 0;
    // Each child is matched to its parameter by its id attribute, not by its position.
    for (auto* child : xml->getChildIterator())
    {
        ++children;
        ASSERT_EQ (child->getTagName(), "PARAM");
        auto* prm = p.apvts.getParameter (child->getStringAttribute ("id"));
        ASSERT_NE (prm, nullptr) << child->getStringAttribute ("id");
        // The value attribute holds the value in the parameter's real range, so the default is
        // converted from its 0..1 position before comparison.
        EXPECT_FLOAT_EQ ((float) child->getDoubleAttribute ("value"), prm->convertFrom0to1 (prm->getDefaultValue()))
            << child->getStringAttribute ("id");
    }
    // There must be one PARAM child per tree parameter.
    EXPECT_EQ (children, ParamIds::numTreeParameters);
    // The gain-reduction meter is not a tree parameter and must not be written into the chunk.
    EXPECT_FALSE (xml->hasAttribute (ParamIds::reduction));
}

TEST (State, RoundTripRightAfterAutomationKeepsEveryValue)
{
    KQ_Plugin_Template source;
    automateAllParameters (source);
    // These browser properties are set without an undo manager, so they are not undoable and only
    // the chunk carries them.
    source.apvts.state.setProperty (patchNameFactoryA, "Warm Bus", nullptr);
    source.apvts.state.setProperty (patchSelectFactoryA, 4, nullptr);

    // No message loop runs between the automation and the save.
    const auto block = save (source);

    KQ_Plugin_Template target;
    // An undoable change on the target lets the test show that a restore clears the undo history.
    target.apvts.state.setProperty (patchEditA, 1, &target.undoManager);
    ASSERT_TRUE (target.undoManager.canUndo());
    // The dirty flag is raised beforehand, so the restore can be seen to clear it.
    target.parametersDirty = true;
    restore (target, block);

    // Every normalised value must match exactly, which holds because automateAllParameters snapped
    // each one.
    EXPECT_EQ (normalisedValues (target), normalisedValues (source));
    EXPECT_TRUE (target.stateRestored.load());
    EXPECT_FALSE (target.parametersDirty.load());
    EXPECT_FALSE (target.undoManager.canUndo());

    const auto& state = target.apvts.state;
    EXPECT_EQ (state[patchNameFactoryA].toString(), "Warm Bus");
    EXPECT_EQ ((int) state[patchSelectFactoryA], 4);
    // Every browser-state id must still exist after a restore, including those the chunk set.
    for (const auto& id : ProductConstants::browserStateIds())
        EXPECT_TRUE (state.hasProperty (id)) << id.toString();

    // The restore reaches the signal path through the parameter cache.
    EXPECT_DOUBLE_EQ (target.parameterCache.threshold.load(),
                      (double) target.apvts.getRawParameterValue (ParamIds::threshold)->load());
    // The cache keeps the mix as a fraction: a tree value of 50 becomes 0.5.
    EXPECT_DOUBLE_EQ (target.parameterCache.masterMix.load(),
                      0.01 * target.apvts.getRawParameterValue (ParamIds::masterMix)->load());
    // The cache holds bypass as a flag that is true for any non-zero raw value.
    EXPECT_EQ (target.parameterCache.bypass.load(), target.apvts.getRawParameterValue (ParamIds::bypass)->load() != 0);

    // A second save of the restored instance carries the same parameter values.
    KQ_Plugin_Template again;
    // A chunk saved from a restored instance must restore the same values into a third instance.
    restore (again, save (target));
    EXPECT_EQ (normalisedValues (again), normalisedValues (source));
}

TEST (State, RestoreMakesTheActiveSlotSlotA)
{
    // bActive selects slot B through changeAB. userA and userB choose user over factory per slot,
    // and dropRowB removes B's selection rows. expected lists the properties checked after
    // restore, and flagA and flagB are the expected restoredUserPatch flags.
    struct Case
    {
        const char* name;
        bool bActive, userA, userB;
        bool dropRowB; // the chunk lacks slot B's row properties
        std::map<juce::Identifier, juce::var> expected;
        bool flagA, flagB;
    };

    // Trace of "B active, factory": the source has changeAB 1 and factoryOrUserB false, so B's
    // factory row (name FacB, selection 5) moves into A. Factory B falls back to Default and -1,
    // every other selection becomes -1, the user names stay as they were, and changeAB ends at 0.
    const std::vector<Case> cases{
        {"A active, factory",
         false,
         false,
         true,
         false,
         {{patchNameFactoryA, "FacA"},
          {patchNameFactoryB, "Default"},
          {patchNameUserA, "UsrA"},
          {patchNameUserB, "UsrB"},
          {patchSelectFactoryA, 3},
          {patchSelectFactoryB, -1},
          {patchSelectUserA, -1},
          {patchSelectUserB, -1},
          {factoryOrUserA, false},
          {factoryOrUserB, false},
          {changeAB, 0}},
         false,
         false},
        {"A active, user",
         false,
         true,
         false,
         false,
         {{patchNameFactoryA, "FacA"},
          {patchNameFactoryB, "FacB"},
          {patchNameUserA, "UsrA"},
          {patchNameUserB, "Default"},
          {patchSelectFactoryA, -1},
          {patchSelectFactoryB, -1},
          {patchSelectUserA, 2},
          {patchSelectUserB, -1},
          {factoryOrUserA, true},
          {factoryOrUserB, true},
          {changeAB, 0}},
         true,
         false},
        {"B active, factory",
         true,
         true,
         false,
         false,
         {{patchNameFactoryA, "FacB"},
          {patchNameFactoryB, "Default"},
          {patchNameUserA, "UsrA"},
          {patchNameUserB, "UsrB"},
          {patchSelectFactoryA, 5},
          {patchSelectFactoryB, -1},
          {patchSelectUserA, -1},
          {patchSelectUserB, -1},
          {factoryOrUserA, false},
          {factoryOrUserB, false},
          {changeAB, 0}},
         false,
         false},
        {"B active, user",
         true,
         false,
         true,
         false,
         {{patchNameFactoryA, "FacA"},
          {patchNameFactoryB, "FacB"},
          {patchNameUserA, "UsrB"},
          {patchNameUserB, "Default"},
          {patchSelectFactoryA, -1},
          {patchSelectFactoryB, -1},
          {patchSelectUserA, 6},
          {patchSelectUserB, -1},
          {factoryOrUserA, true},
          {factoryOrUserB, true},
          {changeAB, 0}},
         false,
         true},
        {"B active, factory, row missing",
         true,
         false,
         false,
         true,
         {{patchSelectFactoryA, -1}, {patchSelectUserA, -1}, {patchNameFactoryA, "FacB"}, {changeAB, 0}},
         false,
         false},
        {"B active, user, row missing",
         true,
         false,
         true,
         true,
         {{patchSelectUserA, -1}, {patchSelectFactoryA, -1}, {patchNameUserA, "UsrB"}, {changeAB, 0}},
         false,
         true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        KQ_Plugin_Template source;
        // A ValueTree copy refers to the same tree, so setting properties on s changes the
        // source's state.
        auto s = source.apvts.state;
        s.setProperty (patchNameFactoryA, "FacA", nullptr);
        s.setProperty (patchNameFactoryB, "FacB", nullptr);
        s.setProperty (patchNameUserA, "UsrA", nullptr);
        s.setProperty (patchNameUserB, "UsrB", nullptr);
        s.setProperty (patchSelectFactoryA, 3, nullptr);
        s.setProperty (patchSelectFactoryB, 5, nullptr);
        s.setProperty (patchSelectUserA, 2, nullptr);
        s.setProperty (patchSelectUserB, 6, nullptr);
        s.setProperty (factoryOrUserA, c.userA, nullptr);
        s.setProperty (factoryOrUserB, c.userB, nullptr);
        s.setProperty (changeAB, c.bActive ? 1 : 0, nullptr);
        // Both edit flags are set, so the test can check that restore clears them whatever the
        // slot.
        s.setProperty (patchEditA, true, nullptr);
        s.setProperty (patchEditB, true, nullptr);
        // With B's rows missing, the restore still has to produce selection -1 for A and carry B's
        // name into A. Only those properties are listed as expected for these cases.
        if (c.dropRowB)
        {
            s.removeProperty (patchSelectFactoryB, nullptr);
            s.removeProperty (patchSelectUserB, nullptr);
        }

        KQ_Plugin_Template target;
        restore (target, save (source));
        const auto& t = target.apvts.state;

        for (const auto& [id, value] : c.expected)
        {
            if (value.isString())
                EXPECT_EQ (t[id].toString(), value.toString()) << id.toString();
            else
                EXPECT_EQ ((int) t[id], (int) value) << id.toString(); // rows may be stored as text
        }
        EXPECT_FALSE ((bool) t[patchEditA]);
        EXPECT_FALSE ((bool) t[patchEditB]);
        // A user patch flag is set only for the user slot that ends up active, per the cases
        // above.
        EXPECT_EQ (target.restoredUserPatchA.load(), c.flagA);
        EXPECT_EQ (target.restoredUserPatchB.load(), c.flagB);
    }
}

TEST (State, MalformedChunksLeaveValuesAndStillNormalise)
{
    KQ_Plugin_Template reference;
    const auto good = save (reference);
    const auto* goodBytes = static_cast<const char*> (good.getData());

    // Builds a chunk from raw bytes without any header.
    auto bytes = [] (std::initializer_list<uint8_t> b) { return juce::MemoryBlock (b.begin(), b.size()); };
    // Writes a header word and a length that may disagree with the text that follows, plus a
    // terminator byte, so each case can break one field at a time.
    auto withHeader = [] (uint32_t magic, int32_t length, const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic);
        out.writeInt (length);
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    };
    // 100000 unclosed opening tags make a 300000-byte text, matching the length given below.
    const auto deepXml = juce::String::repeatedString ("<a>", 100000);
    // The length is exactly the text's bytes plus its terminator, so these chunks differ from a
    // good one only in their XML.
    auto wholeText = [&withHeader] (const juce::String& text)
    { return withHeader (0x21324356, (int32_t) text.getNumBytesAsUTF8() + 1, text); };

    struct Case
    {
        const char* name;
        juce::MemoryBlock chunk;
    };
    // "header only" and "truncated" reuse the first 8 and 60 bytes of a good chunk, so their
    // headers are real.
    const std::vector<Case> cases{
        {"empty", {}},
        {"header only", juce::MemoryBlock (goodBytes, 8)},
        {"truncated", juce::MemoryBlock (goodBytes, 60)},
        {"wrong magic", withHeader (0x21324357, 40, "<Lumenite_Param Undo_Change_AB=\"1\"/>")},
        {"zero length", withHeader (0x21324356, 0, "<Lumenite_Param/>")},
        {"negative length", withHeader (0x21324356, -5, "<Lumenite_Param/>")},
        {"not XML", withHeader (0x21324356, 12, "hello world!")},
        {"wrong tag", withHeader (0x21324356, 40, "<Other_Param><PARAM id=\"Threshold\" value=\"-3\"/></Other_Param>")},
        {"tag differs in case",
         withHeader (0x21324356, 60, "<lumenite_param><PARAM id=\"Threshold\" value=\"-3\"/></lumenite_param>")},
        {"nested too deep", withHeader (0x21324356, 300000, deepXml)},
        // The framework's reader loops forever on this one...
        {"processing instruction inside an element",
         wholeText ("<Lumenite_Param><PARAM id=\"Threshold\" value=\"-3\"/><?x?>text</Lumenite_Param>")},
        // ...and recurses until the stack runs out on this one.
        {"self-referencing entity",
         wholeText (
             "<!DOCTYPE Lumenite_Param [<!ENTITY a \"&&a;\">]>"
             "<Lumenite_Param Undo_PatchName_User_A=\"&a;\"><PARAM id=\"Threshold\" value=\"-3\"/></Lumenite_Param>")},
        {"garbage", bytes ({0x56, 0x43, 0x32, 0x21, 0xff, 0xff, 0xff, 0x7f, 0xc3, 0x28, 0xa0, 0xa1})},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KQ_Plugin_Template p;
        // Non-default positions and raised edit flags make it visible whether a rejected chunk
        // changed anything.
        param (p, ParamIds::threshold).setValueNotifyingHost (0.25f);
        param (p, ParamIds::bypass).setValueNotifyingHost (1.0f);
        p.apvts.state.setProperty (patchEditA, 1, nullptr);
        p.apvts.state.setProperty (patchEditB, 1, nullptr);
        const auto before = normalisedValues (p);

        p.setStateInformation (c.chunk.getData(), (int) c.chunk.getSize());

        // A rejected chunk must leave every parameter where it was.
        EXPECT_EQ (normalisedValues (p), before);
        EXPECT_FALSE (p.stateRestored.load());
        // Even when a chunk is refused, the edit flags are cleared and slot B's factory selection
        // reads -1.
        EXPECT_FALSE ((bool) p.apvts.state[patchEditA]);
        EXPECT_FALSE ((bool) p.apvts.state[patchEditB]);
        EXPECT_EQ ((int) p.apvts.state[patchSelectFactoryB], -1);
        // The cache still holds the 0.25 position in real units, within 1e-4.
        EXPECT_NEAR (
            p.parameterCache.threshold.load(), (double) param (p, ParamIds::threshold).convertFrom0to1 (0.25f), 1.0e-4);
    }

    KQ_Plugin_Template p;
    // Null data with a non-zero size must be refused without a restore.
    p.setStateInformation (nullptr, 100);
    EXPECT_FALSE (p.stateRestored.load());
}

TEST (State, StoredLengthBeyondTheChunkIsCutToTheBytesPresent)
{
    KQ_Plugin_Template source;
    param (source, ParamIds::threshold).setValueNotifyingHost (0.25f);
    auto block = save (source);
    auto* data = static_cast<char*> (block.getData());
    const uint32_t huge = 0x7fffffff;
    // The stored length is overwritten with the largest positive 32-bit value, far beyond the
    // bytes that follow.
    std::memcpy (data + 4, &huge, 4);

    KQ_Plugin_Template target;
    restore (target, block);
    // The restore still succeeds, reading only the bytes present, and carries threshold across.
    EXPECT_TRUE (target.stateRestored.load());
    EXPECT_FLOAT_EQ (param (target, ParamIds::threshold).getValue(), param (source, ParamIds::threshold).getValue());
}

TEST (State, UnusableRestoredValuesTakeTheDefault)
{
    KQ_Plugin_Template reference;
    auto xml = reference.apvts.copyState().createXml();
    ASSERT_NE (xml, nullptr);

    const std::map<juce::String, juce::String> bad{{ParamIds::threshold, "nan"},
                                                   {ParamIds::ratio, "inf"},
                                                   {ParamIds::attack, "-inf"},
                                                   {ParamIds::release, "1e300"},
                                                   {ParamIds::knee, "-1e39"},
                                                   {ParamIds::input, "NaN"}};
    // Only PARAM children are edited; the framework's own reader is covered by the test after this
    // one.
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = child->getStringAttribute ("id");
        if (bad.count (id) > 0)
            child->setAttribute ("value", bad.at (id));
        else if (id == ParamIds::output)
            child->setAttribute ("value", "1e30"); // finite: clamps to the range's end
    }

    KQ_Plugin_Template p;
    // Moving the bad parameters to 0.8 first shows that the default comes from the restore, not
    // from a value left over.
    for (const auto& [id, text] : bad)
        param (p, id.toRawUTF8()).setValueNotifyingHost (0.8f);

    restore (p, chunkFromXml (*xml));
    ASSERT_TRUE (p.stateRestored.load());

    for (const auto& [id, text] : bad)
    {
        auto& prm = param (p, id.toRawUTF8());
        // Each non-finite or out-of-range value falls back to the parameter's default.
        EXPECT_FLOAT_EQ (prm.getValue(), prm.getDefaultValue()) << id;
    }
    // A finite but huge value clamps to the top of the range, position 1.
    EXPECT_FLOAT_EQ (param (p, ParamIds::output).getValue(), 1.0f);

    // Every cached value, and both gain targets, must be finite after the restore.
    for (const auto v : {p.parameterCache.threshold.load(),
                         p.parameterCache.ratio.load(),
                         p.parameterCache.attack.load(),
                         p.parameterCache.release.load(),
                         p.parameterCache.knee.load(),
                         p.parameterCache.inputDb.load(),
                         p.inputGainTarget.load(),
                         p.outputGainTarget.load()})
        EXPECT_TRUE (std::isfinite (v));

    // The values saved again are all finite numbers.
    auto saved = juce::AudioProcessor::getXmlFromBinary (save (p).getData(), (int) save (p).getSize());
    ASSERT_NE (saved, nullptr);
    // A second save must not write any non-finite number back out.
    for (auto* child : saved->getChildWithTagNameIterator ("PARAM"))
        EXPECT_TRUE (std::isfinite (child->getStringAttribute ("value").getDoubleValue()))
            << child->getStringAttribute ("id");
}

TEST (State, EveryRestoredValueIsCheckedWhateverItsTagOrRepeats)
{
    // The framework takes parameters from children of any tag and the last of repeated
    // attributes; an exponent this long overflows its number reader.
    const juce::String text = "<Lumenite_Param Undo_Change_AB=\"-2147483648\">"
                              "<OTHER id=\"Ratio\" value=\"0e99999999999\"/>"
                              "<PARAM id=\"Attack\" value=\"20\" value=\"nan\"/>"
                              "<PARAM id=\"Release\" value=\"1e99999999999\"/></Lumenite_Param>";
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // The length counts the terminator, and the next line writes it too.
    out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);

    KQ_Plugin_Template p;
    // All three parameters start at 0.8, so only a fallback to the default can pass the check
    // below.
    for (const auto* id : {ParamIds::ratio, ParamIds::attack, ParamIds::release})
        param (p, id).setValueNotifyingHost (0.8f);
    restore (p, out.getMemoryBlock());

    ASSERT_TRUE (p.stateRestored.load());
    // Ratio is read from an OTHER child, Attack's last value is nan, and Release's exponent
    // overflows; each one must end at its default.
    for (const auto* id : {ParamIds::ratio, ParamIds::attack, ParamIds::release})
        EXPECT_FLOAT_EQ (param (p, id).getValue(), param (p, id).getDefaultValue()) << id;
    EXPECT_EQ ((int) p.apvts.state[changeAB], 0); // the B slot was active and became slot A
}

TEST (State, SwapABExchangesSlotsAndLeavesTheMeterAlone)
{
    KQ_Plugin_Template p;

    // Right after construction the snapshot holds every default, the meter included.
    EXPECT_EQ (p.abSnapshot.getNumAttributes(), ParamIds::numTreeParameters + 1);
    // The snapshot's attribute count is the tree parameters plus one for the meter.
    EXPECT_TRUE (p.abSnapshot.hasAttribute (ParamIds::reduction));

    const auto defaults = normalisedValues (p);
    automateAllParameters (p);
    const auto slotA = normalisedValues (p);
    // The meter is moved before the swap, to show the swap does not restore its snapshot value.
    p.hostGainReductionParameter->setValueNotifyingHost (0.7f);

    // The first swap puts the default snapshot into the tree and stores the automated values, and
    // the current meter reading, in the snapshot.
    p.swapAB();
    EXPECT_EQ (normalisedValues (p), defaults);
    // The meter keeps 0.7, while the snapshot records 0.7 for it.
    EXPECT_FLOAT_EQ (p.hostGainReductionParameter->get(), 0.7f);
    EXPECT_NEAR (p.abSnapshot.getDoubleAttribute (ParamIds::reduction), 0.7, 1.0e-6);
    EXPECT_EQ (p.abSnapshot.getTagName(), "AB");
    // The listener carried the swapped values into the cache.
    EXPECT_DOUBLE_EQ (p.parameterCache.threshold.load(),
                      (double) p.apvts.getRawParameterValue (ParamIds::threshold)->load());
    // autoGain is cached as a flag that must agree with whether the raw value is non-zero.
    EXPECT_FALSE (p.parameterCache.autoGain.load() != (p.apvts.getRawParameterValue (ParamIds::autoGain)->load() != 0));

    p.hostGainReductionParameter->setValueNotifyingHost (0.2f);
    // The second swap brings the automated slot back, while the meter keeps its latest 0.2.
    p.swapAB();
    EXPECT_EQ (normalisedValues (p), slotA);
    EXPECT_FLOAT_EQ (p.hostGainReductionParameter->get(), 0.2f);
    EXPECT_DOUBLE_EQ (p.parameterCache.threshold.load(),
                      (double) p.apvts.getRawParameterValue (ParamIds::threshold)->load());
}

TEST (State, StoreParametersReplacesAttributesAndCopiesTheActiveSlot)
{
    KQ_Plugin_Template p;
    automateAllParameters (p);
    const auto slotA = normalisedValues (p);

    juce::XmlElement element ("X");
    // A stale attribute shows that storeParameters replaces the element's attributes instead of
    // adding to them.
    element.setAttribute ("stale", 1);
    p.storeParameters (element);
    EXPECT_FALSE (element.hasAttribute ("stale"));
    EXPECT_EQ (element.getNumAttributes(), ParamIds::numTreeParameters + 1);
    for (const auto& [id, value] : slotA)
        EXPECT_NEAR (element.getDoubleAttribute (id), value, 1.0e-7) << id;

    // Copying the active slot into the other one makes a switch change nothing.
    p.storeParameters (p.abSnapshot);
    p.swapAB();
    EXPECT_EQ (normalisedValues (p), slotA);
}

TEST (State, RandomlyDamagedChunksLeaveSaneValues)
{
    KQ_Plugin_Template reference;
    automateAllParameters (reference);
    const auto good = save (reference);
    // The tokens insert non-finite numbers, overflowing exponents and stray XML syntax into the
    // chunk.
    const juce::StringArray tokens{"nan", "inf", "-inf", "1e999", "1e38", "-", "\"", "<a>", "/>", "</PARAM>", "value"};

    // A fixed seed makes all 400 damaged chunks repeat on every run.
    juce::Random rng (20261214);
    KQ_Plugin_Template p;
    int restoredCount = 0;
    for (int n = 0; n < 400; ++n)
    {
        // Each round damages a fresh copy of the good chunk, so the chunk is never empty before
        // editing.
        juce::MemoryBlock chunk (good);
        // Between one and six edits are made: nextInt (6) + 1 = 3 runs the loop for e = 2, 1, 0.
        for (int e = 1 + rng.nextInt (6); --e >= 0;)
        {
            const auto pos = (size_t) rng.nextInt ((int) chunk.getSize());
            if (rng.nextBool())
                chunk[pos] = (char) rng.nextInt (256);
            else
            {
                const auto token = tokens[rng.nextInt (tokens.size())];
                chunk.insert (token.toRawUTF8(), token.getNumBytesAsUTF8(), pos);
            }
        }
        // About one chunk in four is also cut to a random shorter length.
        if (rng.nextInt (4) == 0)
            chunk.setSize ((size_t) rng.nextInt ((int) chunk.getSize()));

        // Clearing the flag first means the count records only this round's restore.
        p.stateRestored = false;
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        restoredCount += p.stateRestored.load() ? 1 : 0;

        SCOPED_TRACE (n);
        // Whatever the damage, every normalised value stays within 0..1.
        for (const auto& [id, value] : normalisedValues (p))
            ASSERT_TRUE (value >= 0.0f && value <= 1.0f) << id;
        for (const auto v : {p.parameterCache.threshold.load(),
                             p.parameterCache.ratio.load(),
                             p.parameterCache.release.load(),
                             p.parameterCache.lookaheadSeconds.load(),
                             p.inputGainTarget.load(),
                             p.outputGainTarget.load()})
            ASSERT_TRUE (std::isfinite (v));
        // Every browser-state id must survive, whether the chunk restored or was refused.
        for (const auto& id : ProductConstants::browserStateIds())
            ASSERT_TRUE (p.apvts.state.hasProperty (id)) << id.toString();
    }
    EXPECT_GT (restoredCount, 40); // enough damaged chunks still restore to exercise the value checks
}
} // namespace StateTests
