// Feeds arbitrary bytes to the preset reader as a preset file. Beyond not crashing, every
// parameter must hold a usable value afterwards: finite and inside [0, 1].
#include "FuzzerEntryPoints.h"
#include "core/PluginProcessor.h"
#include "core/presets/PresetFile.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
// One processor for the whole run and one file that every input is written to. Each input
// starts from the default values, so a finding replays alone.
struct Fixture
{
    Fixture()
    {
        if (!root.createDirectory().wasOk())
        {
            std::fprintf (stderr, "PresetFuzzer: cannot create %s\n", root.getFullPathName().toRawUTF8());
            std::abort();
        }
    }

    ~Fixture() { root.deleteRecursively(); }

    juce::ScopedJuceInitialiser_GUI juce;
    KQ_Plugin_Template processor;
    const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("lumenite-fuzz-" + juce::Uuid().toString());
    const juce::File presetFile = root.getChildFile ("Fuzz.LumenitePreset");
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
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

    if (!f.presetFile.replaceWithData (data, size))
    {
        std::fprintf (stderr, "PresetFuzzer: cannot write %s\n", f.presetFile.getFullPathName().toRawUTF8());
        std::abort();
    }

    for (auto* parameter : p.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    // The first byte sets the first seven locks, so locked loads are fuzzed too.
    for (size_t k = 0; k < 7; ++k)
        p.presetLoadLocks[k] = size > 0 && (data[0] >> k & 1) != 0;

    readPresetFile (p, f.presetFile, p.presetLoadLocks);

    for (auto* parameter : p.getParameters())
    {
        const auto value = parameter->getValue();
        if (!std::isfinite (value) || value < 0.0f || value > 1.0f)
        {
            std::fprintf (stderr, "PresetFuzzer: %s = %.9g\n", parameter->getName (64).toRawUTF8(), (double) value);
            std::abort();
        }
    }
    return 0;
}
