// Through the built VST3: a project saved with an "Analog Flavor" reopens with the convolution's
// latency included in what the host sees.
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
// Scans the bundle path LUMENITE_VST3_BUNDLE and creates an instance of the first type found at
// the given rate and block size. It returns null when the scan finds nothing and discards any
// error text, so callers assert on the result.
std::unique_ptr<juce::AudioPluginInstance> loadVst3 (double rate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, LUMENITE_VST3_BUNDLE);
    if (types.isEmpty())
        return nullptr;
    juce::String error;
    return format.createInstanceFromDescription (*types[0], rate, blockSize, error);
}

// Linear search by display name (truncated to 100 characters); returns the first match or null.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& p, const juce::String& name)
{
    for (auto* parameter : p.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}
} // namespace

TEST (FlavorHost, ReopenedProjectReportsTheConvolutionLatency)
{
    constexpr int blockSize = 512;
    // Each pair is a sample rate and the number of samples by which flavour 6 must raise the
    // reported latency over flavour 0 at that rate.
    const std::vector<std::pair<double, int>> cases{{44100.0, 19}, {48000.0, 21}, {96000.0, 41}};

    for (const auto& [rate, irLatency] : cases)
    {
        SCOPED_TRACE (rate);
        // Slot 0 is filled by the flavour 0 pass and slot 1 by the flavour 6 pass; only their
        // difference is checked, so latency common to both cancels out.
        int latency[2] = {};
        for (const int flavour : {0, 6})
        {
            juce::MemoryBlock project;
            {
                // The first instance lives in this inner scope and is destroyed before the second
                // is created, so only the saved state carries over between them.
                auto original = loadVst3 (rate, blockSize);
                ASSERT_NE (original, nullptr);
                auto* parameter = findParameter (*original, "Analog Flavor");
                ASSERT_NE (parameter, nullptr);
                // Normalized value: flavour 0 sends 0.0 and flavour 6 sends 0.75.
                parameter->setValueNotifyingHost ((float) flavour / 8.0f);
                original->getStateInformation (project);
            }

            auto reopened = loadVst3 (rate, blockSize);
            ASSERT_NE (reopened, nullptr);
            reopened->setStateInformation (project.getData(), (int) project.getSize());
            reopened->prepareToPlay (rate, blockSize);
            // The host learns of the new latency through its message loop.
            auto* messages = juce::MessageManager::getInstance();
            messages->runDispatchLoopUntil (50);
            // Only the flavoured pass keeps polling, up to 50 more waits of 20 ms, while the
            // latency still reads 0; flavour 0 is read after the first wait because zero may be
            // its correct value.
            for (int i = 0; i < 50 && flavour != 0 && reopened->getLatencySamples() == 0; ++i)
                messages->runDispatchLoopUntil (20);
            latency[flavour == 0 ? 0 : 1] = reopened->getLatencySamples();
            reopened->releaseResources();
        }
        // At 48000 Hz, for example, flavour 6 must report exactly 21 samples more than flavour 0.
        EXPECT_EQ (latency[1] - latency[0], irLatency);
    }
}
