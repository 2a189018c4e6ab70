// Audio, automation, editor and state threads working on one processor at once, while the
// message thread opens, paints, rescales and closes the real editor and, between openings,
// switches its meter layout, changes options, switches the A/B slots, steps through the
// presets, copies, undoes and redoes on its preset bar. Run under ThreadSanitizer and
// AddressSanitizer by the sanitizer builds; afterwards the reported latency must still equal the
// delay the audio actually gets.
#include "gui/browser/FactoryPresets.h"
#include "gui/browser/Menu_Section.h"
#include "gui/knobs/Knob_KQ_Simple_Single.h"
#include "support/EditorTestAccess.h"
#include "support/GuiTestSupport.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace ConcurrencyStressTests
{
namespace
{
// Every timer among a component's descendants.
std::vector<juce::Timer*> panelTimers (juce::Component& parent)
{
    std::vector<juce::Timer*> timers;
    for (auto* child : parent.getChildren())
    {
        if (auto* timer = dynamic_cast<juce::Timer*> (child))
            timers.push_back (timer);
        const auto inner = panelTimers (*child);
        timers.insert (timers.end(), inner.begin(), inner.end());
    }
    return timers;
}
} // namespace

TEST (ConcurrencyStress, AutomationStateAndEditorCallsWhileAudioRuns)
{
    GuiTest::TemporaryFolders folders; // the editors read no settings of the user
    installFactoryPresets();
    ProcessorHarness h;
    h.prepare();
    auto& p = h.processor;
    p.editorShowing = 1;

    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, h.blockSize);
            juce::MidiBuffer midi;
            juce::Random random (1);
            while (running.load())
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < h.blockSize; ++i)
                        buffer.setSample (ch, i, random.nextFloat() - 0.5f);
                if (random.nextInt (8) == 0)
                    p.processBlockBypassed (buffer, midi);
                else
                    p.processBlock (buffer, midi);
                blocks.fetch_add (1);
            }
        });

    std::thread automation (
        [&]
        {
            juce::Random random (2);
            const char* ids[] = {"OverSampling",
                                 "LookAhead Time",
                                 "Analog Flavor",
                                 "Bypass",
                                 "Threshold",
                                 "Comp Mode",
                                 "MS Mode",
                                 "EXT SideChain",
                                 "Preamp Spice",
                                 "Preamp Mix",
                                 "Master Mix",
                                 "Glue MIX",
                                 "Input",
                                 "Output",
                                 "SC Listen"};
            while (running.load())
            {
                auto* param = p.apvts.getParameter (ids[random.nextInt ((int) std::size (ids))]);
                param->setValueNotifyingHost (random.nextFloat());
                std::this_thread::yield();
            }
        });

    std::thread editor (
        [&]
        {
            juce::Random random (3);
            while (running.load())
            {
                // The engine requests of the editor's controls, from another thread than the
                // editor itself. The meter smoothers' getters are left to the editor's panels:
                // each smoother has one reader.
                p.setOversampling (random.nextBool());
                p.setLookahead (random.nextInt (21) * 0.001);
                p.updateLatency();
                p.setAnalogFlavor (random.nextInt (9));
                p.updateCompressorParameters();
                (void) p.rawLevels[4].load();
                std::this_thread::yield();
            }
        });

    std::thread state (
        [&]
        {
            juce::MemoryBlock chunk;
            while (running.load())
            {
                p.getStateInformation (chunk);
                p.setStateInformation (chunk.getData(), (int) chunk.getSize());
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });

    // This thread is the message thread: it opens, paints and closes the real editor meanwhile.
    int editorsOpened = 0;
    while (blocks.load() < 3000 || editorsOpened < 3)
    {
        std::unique_ptr<juce::AudioProcessorEditor> opened (p.createEditorIfNeeded());
        if (opened == nullptr)
        {
            ADD_FAILURE() << "no editor";
            break;
        }
        (void) GuiTest::snapshot (*opened);
        if (auto* openTimer = dynamic_cast<juce::Timer*> (opened.get()))
            openTimer->timerCallback();
        // The meters, the history and the curve tick as their timers would, reading the
        // smoothers the audio thread is writing.
        for (int tick = 0; tick < 20; ++tick)
            for (auto* timer : panelTimers (*opened))
                timer->timerCallback();
        (void) GuiTest::snapshot (*opened);

        // The preset bar's steps that write the tree and the undo manager, each followed by the
        // paint steps, while the state thread saves and restores.
        if (auto* editorWindow = dynamic_cast<KQ_Plugin_Template_Editor*> (opened.get()))
        {
            auto& bar = EditorTestAccess::browser (*editorWindow);
            auto& panel = bar.getMainPanel();
            for (int round = 0; round < 4; ++round)
            {
                for (auto* area : {panel.slotBArea.get(),
                                   panel.nextArea.get(),
                                   panel.slotAArea.get(),
                                   panel.previousArea.get(),
                                   panel.copyArea.get(),
                                   panel.undoArea.get(),
                                   panel.undoArea.get(),
                                   panel.redoArea.get()})
                {
                    bar.buttonClicked (area);
                    if (area->onClick != nullptr)
                        area->onClick();
                    bar.runPaintSteps();
                }
            }
            (void) GuiTest::snapshot (*opened);

            // A corner drag to another scale, the meter layout switched and an option changed: the
            // paint carries them out and writes the settings file.
            const int width = 700 + 100 * (editorsOpened % 4);
            editorWindow->setSize (width, (int) (width / 1.47457627));
            p.compactMeters = !p.compactMeters;
            p.compactMetersChanged = true;
            EditorTestAccess::browser (*editorWindow)
                .menuSection->meterScaleKnob->knob->setValue (editorsOpened % 2 == 0 ? -40.0 : -30.0,
                                                              juce::sendNotificationSync);
            userSettingsFile().deleteFile();
            (void) GuiTest::snapshot (*opened);
            EXPECT_TRUE (userSettingsFile().existsAsFile());
        }
        p.editorBeingDeleted (opened.get()); // as the plug-in wrapper does before deleting it
        opened.reset();
        ++editorsOpened;
    }
    EXPECT_EQ (p.editorShowing.load(), 0);
    running = false;
    for (auto* t : {&audio, &automation, &editor, &state})
        t->join();

    // Settle on known settings through the host interface and check the alignment.
    h.set ("Bypass", 0.0f);
    h.set ("SC Listen", 0.0f);
    h.set ("EXT SideChain", 0.0f);
    h.set ("Analog Flavor", 0.0f);
    h.set ("Preamp Mix", 0.0f);
    h.set ("Glue MIX", 0.0f);
    h.set ("Master Mix", 100.0f);
    h.set ("Threshold", 2.0f);
    h.set ("Input", 0.0f);
    h.set ("Output", 0.0f);
    h.set ("MS Mode", 0.0f);
    h.set ("OverSampling", 1.0f);
    h.set ("LookAhead Time", 5.0f);
    h.set ("Comp Mode", 0.0f);
    // The editor thread wrote the cache directly; take every value from the tree again, as a
    // state restore would.
    p.parametersDirty = true;

    // About two seconds of silence let the detectors release whatever the random settings left.
    for (int block = 0; block < 400; ++block)
    {
        auto silence = h.makeBuffer();
        h.process (silence);
    }
    const auto active = h.measureDelay();
    EXPECT_EQ (active.lag, p.getLatencySamples());
    EXPECT_LT (active.relativeError, 0.01);

    const auto bypassed = h.measureDelay (true);
    EXPECT_EQ (bypassed.lag, p.getLatencySamples());
    EXPECT_LT (bypassed.relativeError, 1.0e-6);
}
} // namespace ConcurrencyStressTests
