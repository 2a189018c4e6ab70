#pragma once

// The main control panel on its own, on a prepared processor, laid out as the preset bar lays
// it out, with the process-wide options at their start values.

#include "core/ParameterLayout.h"
#include "gui/panel/KnobMaster.h"
#include "support/GuiTestSupport.h"

#include <memory>

namespace PanelTest
{
struct PanelBench
{
    explicit PanelBench (bool mono = false)
        : host (mono)
    {
    }

    ~PanelBench() { KnobMaster::updateFlag() = false; }

    KnobMaster& build (float s = 1.0f, bool compact = false)
    {
        processor.currentUiScale = s;
        processor.compactMeters = compact;
        panel = std::make_unique<KnobMaster> (processor);
        layout (s, compact);
        return *panel;
    }

    // What the preset bar does on a size or layout change.
    void layout (float s, bool compact)
    {
        processor.currentUiScale = s;
        processor.compactMeters = compact;
        panel->setSizeMode (compact ? 2 : 1, compact ? 145 : 0);
        panel->setBounds (0, 0, (int) (870.0f * s), (int) ((compact ? 445.0f : 590.0f) * s));
        panel->layoutControls();
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.apvts.getParameter (id); }

    // Sets a parameter as the host would (automation, a preset load).
    void hostSets (const juce::String& id, float plainValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    float plainValue (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    // Runs the panel's paint housekeeping.
    void paint()
    {
        juce::Image canvas (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (canvas);
        panel->paint (g);
    }

    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor host;
    KQ_Plugin_Template& processor = host.processor;
    Image_Bank bank;
    Image_Bank_2 bank2;
    std::unique_ptr<KnobMaster> panel;
};

// The picture a switch or mode button draws now.
inline const juce::Image& shownPicture (const On_Off_Push_Image_Button& b) { return b.button->currentImage; }
} // namespace PanelTest
