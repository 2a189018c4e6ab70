// Renders the editor headless and writes the README's screenshots:
//
//   LumeniteScreenshots <output folder>
//
// writes editor-normal.png, editor-compact.png and editor-preset-list.png (the factory preset
// list open over the normal layout). The platform folders point at an empty
// temporary folder, so the user's settings never change the pictures; the processor gets a
// fixed test signal, so the meters and the graph show the same levels on every run.
#include "core/PluginProcessor.h"
#include "core/UpdateChecker.h"
#include "core/UserSettings.h"
#include "gui/browser/BrowserComponent.h"
#include "platform/Platform.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>
#include <memory>

// JUCE's own step of the message loop (the build has no modal loops).
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480; // 10 ms
constexpr int ticks = 120;     // timer ticks of every panel, one block of audio before each

// A drum-like test signal: a decaying 110 Hz tone every 250 ms over a quiet 1 kHz tone.
struct TestSignal
{
    juce::int64 position = 0;

    void fill (juce::AudioBuffer<float>& buffer)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
        {
            const double t = (double) position / sampleRate;
            const double sinceHit = std::fmod (t, 0.25);
            const double hit =
                0.7 * std::exp (-sinceHit * 18.0) * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t);
            const double tone = 0.05 * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * t);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, (float) (hit + tone * (ch == 0 ? 1.0 : 0.8)));
        }
    }
};

void collectTimers (juce::Component& component, juce::Array<juce::Timer*>& timers)
{
    for (auto* child : component.getChildren())
    {
        if (auto* timer = dynamic_cast<juce::Timer*> (child))
            timers.add (timer);
        collectTimers (*child, timers);
    }
}

// Delivers what is waiting on the message queue (the read-outs' value notifications).
void deliverMessages()
{
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

bool shoot (bool compact, const juce::File& file, bool presetListOpen = false)
{
    KQ_Plugin_Template processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses = {juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled()};
    layout.outputBuses = {juce::AudioChannelSet::stereo()};
    processor.setBusesLayout (layout);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    if (auto* threshold = processor.apvts.getParameter ("Threshold"))
        threshold->setValueNotifyingHost (threshold->convertTo0to1 (-24.0f));

    // No settings are read (the previous shot's editor wrote some): scale 1 and the layout asked for.
    userSettingsFile().getParentDirectory().deleteRecursively();
    processor.settingsLoaded = true;
    processor.savedUiScale = 1.0f;
    processor.compactMeters = compact;

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    if (editor == nullptr)
        return false;
    (void) editor->createComponentSnapshot (editor->getLocalBounds()); // the first paint shows the editor

    juce::Array<juce::Timer*> timers;
    collectTimers (*editor, timers);
    if (auto* own = dynamic_cast<juce::Timer*> (editor.get()))
        own->timerCallback(); // the open timer
    // The panels are ticked by hand below: their own timers must not add ticks of their own.
    for (auto* timer : timers)
        timer->stopTimer();

    TestSignal signal;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int tick = 0; tick < ticks; ++tick)
    {
        signal.fill (buffer);
        processor.processBlock (buffer, midi);
        for (auto* timer : timers)
            timer->timerCallback();
        // A host's window paints between the ticks, and the meters take their held values in
        // paint: without these paints the read-outs would never see a drawn value.
        deliverMessages();
        (void) editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    }

    if (presetListOpen)
    {
        // A click on the preset name opens the factory list (installing the factory presets);
        // the fade-in is finished at once.
        for (auto* child : editor->getChildren())
            if (auto* bar = dynamic_cast<BrowserComponent*> (child))
            {
                bar->buttonClicked (bar->browseButton.get());
                bar->animator.cancelAllAnimations (true);
                bar->runPaintSteps();
            }
    }

    // Deliver the read-outs' value notifications, then paint.
    deliverMessages();
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    processor.editorBeingDeleted (editor.get()); // as the plug-in wrapper does before deleting it
    editor.reset();
    return writePng (image, file);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: LumeniteScreenshots <output folder>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    output.createDirectory();

    const auto temporary = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("lumenite-screenshots-" + juce::Uuid().toString());
    temporary.createDirectory();
    Platform::setOverrides ({[temporary] (Platform::Folder) { return temporary; }, [] { return juce::String ("en"); }});
    UserOptions::set ({});
    // Painting the editor never starts the update check: nothing here asks the network.
    updateStartPending = false;

    const bool ok = shoot (false, output.getChildFile ("editor-normal.png")) &&
                    shoot (true, output.getChildFile ("editor-compact.png")) &&
                    shoot (false, output.getChildFile ("editor-preset-list.png"), true);

    Platform::setOverrides ({});
    temporary.deleteRecursively();
    if (!ok)
    {
        std::cerr << "LumeniteScreenshots: could not write the pictures into " << output.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "Wrote editor-normal.png, editor-compact.png and editor-preset-list.png into "
              << output.getFullPathName() << "\n";
    return 0;
}
