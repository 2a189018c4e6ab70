// Feeds arbitrary bytes to the processor as a saved state chunk, the way a host hands one over.
// Beyond not crashing, a restore must leave every parameter at a usable value and the signal
// path producing finite output.
#include "FuzzerEntryPoints.h"
#include "core/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;

// One processor for the whole run (creating one per input would dominate the time). Each input
// starts from the state of a fresh instance, so a finding replays alone.
struct Fixture
{
    Fixture()
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.getStateInformation (freshState);
        buffer.setSize (juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
                        blockSize);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    KQ_Plugin_Template processor;
    juce::MemoryBlock freshState;
    juce::AudioBuffer<double> buffer;
    juce::MidiBuffer midi;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

[[noreturn]] void fail (const char* what, const juce::String& detail)
{
    std::fprintf (stderr, "StateFuzzer: %s: %s\n", what, detail.toRawUTF8());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& f = fixture();
    auto& p = f.processor;

    p.setStateInformation (f.freshState.getData(), (int) f.freshState.getSize());
    p.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));

    for (auto* parameter : p.getParameters())
    {
        const auto v = parameter->getValue();
        if (!std::isfinite (v) || v < 0.0f || v > 1.0f)
            fail ("parameter out of range", parameter->getName (64) + " = " + juce::String (v));
    }

    // The chunk written now must read back.
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    if (juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize()) == nullptr)
        fail ("saved state does not read back", juce::String (saved.getSize()) + " bytes");

    // A quiet tone through the restored settings.
    for (int ch = 0; ch < f.buffer.getNumChannels(); ++ch)
        for (int i = 0; i < blockSize; ++i)
            f.buffer.setSample (ch, i, 0.1 * std::sin (0.05 * i));
    p.processBlock (f.buffer, f.midi);
    for (int ch = 0; ch < p.getTotalNumOutputChannels(); ++ch)
        for (int i = 0; i < blockSize; ++i)
            if (!std::isfinite (f.buffer.getSample (ch, i)))
                fail ("output not finite", "channel " + juce::String (ch) + ", sample " + juce::String (i));

    return 0;
}
