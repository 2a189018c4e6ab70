// State round trip through the built plug-ins, loaded the way a host loads them.
#include "core/PluginProcessor.h"
#include "support/HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace StateHostTests
{
namespace
{
// A plug-in with every bus enabled and prepared, as a host runs it.
HostedPlugin loadPlugin (PluginKind kind)
{
    HostedPlugin plugin (kind, 48000.0, 256);
    if (plugin)
    {
        plugin->enableAllBuses();
        plugin->prepareToPlay (48000.0, 256);
    }
    return plugin;
}

// Runs one block, which is how automation reaches a plug-in.
void runBlock (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> buffer (
        juce::jmax (2, instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()), 256);
    buffer.clear();
    juce::MidiBuffer midi;
    instance.processBlock (buffer, midi);
}

// The plug-in's own chunk inside whatever the format wraps around it.
std::unique_ptr<juce::XmlElement> findOwnChunk (const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const char*> (block.getData());
    for (size_t i = 0; i + 8 < block.getSize(); ++i)
        if (juce::ByteOrder::littleEndianInt (bytes + i) == 0x21324356u)
            if (auto xml = juce::AudioProcessor::getXmlFromBinary (bytes + i, (int) (block.getSize() - i)))
                if (xml->getTagName() == "Lumenite_Param")
                    return xml;

    // Formats that store their component state as base64 text inside their own XML.
    if (auto outer = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
        for (auto* child : outer->getChildIterator())
        {
            juce::MemoryBlock inner;
            if (inner.fromBase64Encoding (child->getAllSubText()) && inner.getSize() > 0)
                if (auto xml = findOwnChunk (inner))
                    return xml;
        }
    return {};
}

void roundTrip (PluginKind kind)
{
    auto source = loadPlugin (kind);
    auto target = loadPlugin (kind);
    ASSERT_TRUE (source) << source.error;
    ASSERT_TRUE (target) << target.error;

    const auto& ids = ParamIds::all();
    auto& params = source->getParameters();
    ASSERT_GE (params.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i)
        ASSERT_EQ (params[i]->getName (256), ids[i]);

    // Distinct, legal values for every parameter; a step parameter lands on one of its steps.
    KQ_Plugin_Template ranges;
    for (int i = 0; i < ids.size(); ++i)
    {
        auto& local = *ranges.apvts.getParameter (ids[i]);
        auto snapped = [&local] (float v) { return local.convertTo0to1 (local.convertFrom0to1 (v)); };
        const auto raw = 0.11f + 0.027f * (float) i;
        auto v = snapped (raw);
        if (std::abs (v - local.getDefaultValue()) < 1.0e-3f)
            v = snapped (1.0f - raw);
        params[i]->setValueNotifyingHost (v);
    }
    runBlock (*source);

    // Saved straight after the automation: no message loop has run in between.
    juce::MemoryBlock state;
    source->getStateInformation (state);

    target->setStateInformation (state.getData(), (int) state.getSize());
    runBlock (*target);

    for (int i = 0; i < ids.size(); ++i)
        EXPECT_NEAR (target->getParameters()[i]->getValue(), params[i]->getValue(), 1.0e-5f) << ids[i];

    juce::MemoryBlock again;
    target->getStateInformation (again);
    auto xml = findOwnChunk (again);
    ASSERT_NE (xml, nullptr);

    for (const auto& id : ProductConstants::browserStateIds())
        EXPECT_TRUE (xml->hasAttribute (id.toString())) << id.toString();

    // The chunk holds each value in the parameter's own units.
    int children = 0;
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        ++children;
        const auto id = child->getStringAttribute ("id");
        const auto index = ids.indexOf (id);
        ASSERT_GE (index, 0) << id;
        const auto expected = ranges.apvts.getParameter (id)->convertFrom0to1 (params[index]->getValue());
        EXPECT_NEAR ((float) child->getDoubleAttribute ("value"), expected, 1.0e-4f * (1.0f + std::abs (expected)))
            << id;
    }
    EXPECT_EQ (children, ids.size());
}
} // namespace

TEST (StateHost, Vst3ChunkRoundTrip) { roundTrip (PluginKind::vst3); }

TEST (StateHost, Vst2ChunkRoundTrip) { roundTrip (PluginKind::vst2); }
} // namespace StateHostTests
