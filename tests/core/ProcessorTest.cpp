/*
 * Exercises the plugin processor through the framework's public interface. It checks the bus setup
 * and fixed host answers, which main and sidechain layouts are accepted, and the format code taken
 * from the process-wide wrapper type. It also checks the defaults in the parameter tree and the
 * A/B snapshot, and that audio passes through at default settings, prepared or not and in blocks
 * of any length. Each test builds its own processor, so the only shared state is the wrapper type,
 * which one test changes and then restores.
 */
#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

namespace ProcessorTests
{
namespace
{
using Set = juce::AudioChannelSet;

// Builds layouts in the bus order the processor declares: input 0 is the main input, input 1 the
// sidechain, and there is a single output. Swapping the two adds would make each case test the
// wrong bus.
juce::AudioProcessor::BusesLayout layout (Set in, Set out, Set sidechain)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (in);
    l.inputBuses.add (sidechain);
    l.outputBuses.add (out);
    return l;
}
} // namespace

TEST (Processor, BusesAndHostAnswers)
{
    KQ_Plugin_Template p;
    // These are ASSERTs because getBus returns null for an index past the bus count, and the lines
    // below would then dereference it.
    ASSERT_EQ (p.getBusCount (true), 2);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Main In");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Main Out");
    EXPECT_EQ (p.getBus (true, 1)->getName(), "EXT-SC");
    EXPECT_TRUE (p.getBus (true, 0)->isEnabled());
    // The sidechain starts disabled, but its default layout is stereo, so enabling it without
    // naming a layout gives two channels.
    EXPECT_FALSE (p.getBus (true, 1)->isEnabled());
    EXPECT_EQ (p.getBus (true, 1)->getDefaultLayout(), Set::stereo());

    EXPECT_EQ (p.getName(), "Lumenite Comp");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default");
    // There is a single program, and renaming it is ignored, so its name stays "Default".
    p.setCurrentProgram (0);
    p.changeProgramName (0, "Other");
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.supportsDoublePrecisionProcessing());
    EXPECT_TRUE (p.hasEditor());
}

TEST (Processor, AcceptsOnlyEqualMonoOrStereoMainBuses)
{
    KQ_Plugin_Template p;
    struct Case
    {
        Set in, out, sidechain;
        bool accepted;
    };
    // The main input and output must match and be mono or stereo. The sidechain may be disabled,
    // mono or stereo, whatever the main width is. Surround layouts and a disabled main bus are
    // refused.
    const Case cases[] = {
        {Set::stereo(), Set::stereo(), Set::disabled(), true},
        {Set::mono(), Set::mono(), Set::disabled(), true},
        {Set::stereo(), Set::stereo(), Set::stereo(), true},
        {Set::mono(), Set::mono(), Set::stereo(), true},
        {Set::stereo(), Set::stereo(), Set::mono(), true},
        {Set::stereo(), Set::mono(), Set::disabled(), false},
        {Set::mono(), Set::stereo(), Set::disabled(), false},
        {Set::create5point1(), Set::create5point1(), Set::disabled(), false},
        {Set::disabled(), Set::stereo(), Set::disabled(), false},
        {Set::stereo(), Set::disabled(), Set::disabled(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (p.checkBusesLayoutSupported (layout (c.in, c.out, c.sidechain)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription() << " sc " << c.sidechain.getDescription();
}

TEST (Processor, FormatCodeFollowsTheWrapperType)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType type;
        int code;
    };
    const Case cases[] = {{juce::AudioProcessor::wrapperType_AAX, 1},
                          {juce::AudioProcessor::wrapperType_VST, 2},
                          {juce::AudioProcessor::wrapperType_VST3, 3},
                          {juce::AudioProcessor::wrapperType_AudioUnit, 4},
                          {juce::AudioProcessor::wrapperType_Standalone, 0},
                          {juce::AudioProcessor::wrapperType_Undefined, 0}};

    // The wrapper type is a static read when a processor is constructed, so every case sets it
    // first and then builds a new processor. The saved value is put back for later tests in the
    // same process; EXPECT failures do not stop the loop, so the restore always runs.
    const auto saved = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    for (const auto& c : cases)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = c.type;
        KQ_Plugin_Template p;
        EXPECT_EQ (p.pluginFormat, c.code);
    }
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = saved;
}

TEST (Processor, StartsWithDefaultsInTheTreeAndTheSnapshot)
{
    KQ_Plugin_Template p;

    // The snapshot holds one normalised default per parameter with an ID, the meter included.
    EXPECT_EQ (p.abSnapshot.getTagName(), "AB");
    // The loop below proves every parameter has its own attribute, so this count also rules out
    // extra attributes.
    EXPECT_EQ (p.abSnapshot.getNumAttributes(), 33);
    for (auto* param : p.getParameters())
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (param);
        // A parameter without an ID would have no attribute key to look up, so the loop stops
        // here.
        ASSERT_NE (withId, nullptr);
        ASSERT_TRUE (p.abSnapshot.hasAttribute (withId->getParameterID()));
        // XmlElement attributes are held as text, so the tolerance covers the round trip through a
        // decimal string.
        EXPECT_NEAR (p.abSnapshot.getDoubleAttribute (withId->getParameterID()), withId->getDefaultValue(), 1.0e-6)
            << withId->getParameterID();
        EXPECT_EQ (withId->getValue(), withId->getDefaultValue()) << withId->getParameterID();
    }

    const auto& state = p.apvts.state;
    EXPECT_EQ (state.getType().toString(), "Lumenite_Param");
    EXPECT_EQ ((int) state["Undo_PatchSelect_Factory_A"], -1);
    EXPECT_EQ ((int) state["Undo_PatchSelect_User_B"], -1);
    EXPECT_EQ ((int) state["Undo_Change_AB"], 0);
    EXPECT_EQ (state["Undo_PatchName_User_A"].toString(), "Default");
    EXPECT_EQ ((int) state["Patch_Edit_B"], 0);
    for (const auto& id : ProductConstants::browserStateIds())
        EXPECT_TRUE (state.hasProperty (id)) << id.toString();
}

TEST (Processor, SingleAndDoublePrecisionPassAudioThroughAtDefaults)
{
    KQ_Plugin_Template p;
    // Prepared for exactly the buffer length used below.
    p.prepareToPlay (48000.0, 256);
    juce::MidiBuffer midi;
    // The fixed seed makes the input, and any failure, the same on every run.
    juce::Random random (7);

    juce::AudioBuffer<float> f (2, 256);
    juce::AudioBuffer<double> d (2, 256);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
        {
            const auto x = random.nextFloat() * 0.2f - 0.1f;
            f.setSample (ch, i, x);
            d.setSample (ch, i, x);
        }
    // Copies of the input, kept because processBlock works in place.
    const juce::AudioBuffer<float> fIn (f);
    const juce::AudioBuffer<double> dIn (d);

    // The same processor runs both precisions one after the other. Each output must match its own
    // input to within 1e-6.
    p.processBlock (f, midi);
    p.processBlock (d, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
        {
            EXPECT_NEAR (f.getSample (ch, i), fIn.getSample (ch, i), 1.0e-6f);
            EXPECT_NEAR (d.getSample (ch, i), dIn.getSample (ch, i), 1.0e-6);
        }
}

TEST (Processor, LongerBlocksThanPreparedAreProcessedWhole)
{
    // A block longer than announced gives exactly what the announced block size gives.
    auto run = [] (int hostBlock)
    {
        // Each run gets a fresh processor, so the internal state of one run cannot affect the
        // other.
        KQ_Plugin_Template p;
        p.prepareToPlay (48000.0, 64);
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> all (2, 1000);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 1000; ++i)
                all.setSample (ch, i, 0.5f * std::sin ((float) i * 0.05f));
        for (int start = 0; start < 1000; start += hostBlock)
        {
            // The last block is cut short: 1000 = 15 × 64 + 40, so run (64) ends with a 40-sample
            // block, while run (1000) sends one block far longer than the 64 announced.
            const int n = juce::jmin (hostBlock, 1000 - start);
            // This buffer refers to the channel data of all, offset by start, so processing writes
            // straight into all.
            juce::AudioBuffer<float> view (all.getArrayOfWritePointers(), 2, start, n);
            p.processBlock (view, midi);
        }
        return all;
    };

    const auto whole = run (1000);
    const auto announced = run (64);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (whole.getSample (ch, i), announced.getSample (ch, i)) << ch << " " << i;
}

TEST (Processor, BlocksBeforePreparationPassThroughUntouched)
{
    for (bool oversampling : {false, true})
    {
        KQ_Plugin_Template p;
        // A normalised value of 1 or 0 switches oversampling on or off before any block is
        // processed.
        p.apvts.getParameter ("OverSampling")->setValueNotifyingHost (oversampling ? 1.0f : 0.0f);
        juce::MidiBuffer midi;
        juce::AudioBuffer<double> buffer (2, 300);
        for (int i = 0; i < 300; ++i)
            buffer.setSample (0, i, 0.001 * i);
        const juce::AudioBuffer<double> input (buffer);
        // No prepareToPlay call has been made, and channel 0 must come out exactly as it went in.
        p.processBlock (buffer, midi);
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ (buffer.getSample (0, i), input.getSample (0, i));
    }
}
} // namespace ProcessorTests
