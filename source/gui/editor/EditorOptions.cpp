// Option changes raised by the panels, carried out on every paint, and the settings file written
// at the end of a paint that changed something.
#include "PluginEditor.h"

#include "UI_Panel.h"
#include "core/PluginProcessor.h"
#include "core/UserSettings.h"
#include "gui/browser/BrowserComponent.h"
#include "gui/browser/Browser_Lock.h"
#include "gui/browser/Menu_Section.h"
#include "gui/graph/GR_Graph_Master.h"
#include "gui/graph/GainReduction_Curve.h"
#include "gui/layout/LayoutTable.h"
#include "gui/meters/Meter_Master.h"
#include "gui/panel/KnobMaster.h"

namespace
{

// A faded panel (alpha 0.6 or less) takes no visible change from its controls.
bool shown (const juce::Component& c) { return c.getAlpha() > 0.6f; }

double valueOf (const Knob_KQ_Simple_Single& knob) { return knob.knob->getValue(); }

// Takes a flag and clears it; true when it was raised.
bool take (bool& flag)
{
    const bool raised = flag;
    flag = false;
    return raised;
}
} // namespace

void KQ_Plugin_Template_Editor::applyOptionChanges()
{
    auto& mainPanel = browser->getMainPanel();
    auto& options = *browser->menuSection;
    auto& history = grGraph->getHistoryView();
    const int meterMode = pluginProcessor.compactMeters ? Layout::compactMode : Layout::normalMode;

    // 1. Meter layout switched on the main panel.
    if (take (pluginProcessor.compactMetersChanged))
    {
        const juce::ScopedValueSetter<bool> byUser (resizeByUser, true);
        applyScale();
        settingsDirty = true;
    }

    // 2-5. Graph options of the main panel.
    if (take (mainPanel.graphBackChanged))
    {
        if (shown (*mainPanel.graphBackKnob))
            history.setBackHue (valueOf (*mainPanel.graphBackKnob));
        settingsDirty = true;
    }
    if (take (mainPanel.graphColourChanged))
    {
        if (shown (*mainPanel.graphColourKnob))
            history.setReductionHue (valueOf (*mainPanel.graphColourKnob));
        settingsDirty = true;
    }
    if (take (mainPanel.graphWaveChanged))
    {
        if (shown (*mainPanel.graphWaveKnob))
        {
            const auto value = valueOf (*mainPanel.graphWaveKnob);
            UserOptions::update ([value] (UserOptions::Values& v) { v.Graph_Bri_Wave = value; });
        }
        settingsDirty = true;
    }
    if (take (mainPanel.graphCurveChanged))
    {
        if (shown (*mainPanel.graphCurveKnob))
        {
            const auto value = valueOf (*mainPanel.graphCurveKnob);
            UserOptions::update ([value] (UserOptions::Values& v) { v.Graph_Bri_CompC = value; });
            pluginProcessor.curveCheck1 = true;
        }
        settingsDirty = true;
    }

    // 6. Graph reset, for as long as its button is held.
    if (mainPanel.graphResetButton->button->isDown())
    {
        if (shown (*mainPanel.graphResetButton))
        {
            history.setBackHue (1.0);
            history.setReductionHue (0.88);
            UserOptions::update (
                [] (UserOptions::Values& v)
                {
                    v.Graph_Bri_Wave = 1.0;
                    v.Graph_Bri_CompC = 2.0;
                });
            const std::array<double, 4> defaults{1.0, 0.88, 1.0, 2.0};
            const std::array<Knob_KQ_Simple_Single*, 4> knobs{mainPanel.graphBackKnob.get(),
                                                              mainPanel.graphColourKnob.get(),
                                                              mainPanel.graphWaveKnob.get(),
                                                              mainPanel.graphCurveKnob.get()};
            for (size_t i = 0; i < knobs.size(); ++i)
            {
                knobs[i]->knob->setValue (defaults[i], juce::sendNotificationAsync);
                knobs[i]->repaint();
            }
            pluginProcessor.curveCheck1 = true;
        }
        settingsDirty = true;
    }

    // 7-12. The options panel.
    if (take (options.sliderWeightChanged))
    {
        mainPanel.applySliderWeight();
        settingsDirty = true;
    }
    if (take (options.meterScaleChanged))
    {
        meters->setRange ((double) UserOptions::get().Option_Meter_Scale);
        updateCurveRange();
        chooseBackgroundImage();
        panel->setMeterScaleImage (meterMode);
        settingsDirty = true;
    }
    if (take (options.clickOptionChanged))
        settingsDirty = true; // the knobs read the option themselves
    if (take (options.animationOptionChanged))
    {
        browser->applyAnimationOption();
        settingsDirty = true;
    }
    if (take (options.rangeOptionChanged))
    {
        mainPanel.applyRangeOption (UserOptions::get().Option_Change_Range);
        mainPanel.layoutControls();
        settingsDirty = true;
    }
    if (take (options.updateCheckOptionChanged))
        settingsDirty = true;

    // 13. Options reset. The window returns to the preset's size once per showing.
    if (options.resetRequested)
    {
        if (!sizeResetDone)
        {
            chooseSizePreset();
            pluginProcessor.savedUiScale = pluginProcessor.defaultUiScale;
            pluginProcessor.currentUiScale = pluginProcessor.savedUiScale;
        }

        mainPanel.applyRangeOption (1);
        mainPanel.layoutControls();

        UserOptions::update ([] (UserOptions::Values& v) { v.Option_Slider_Weight = 1.0; });
        options.sliderWeightKnob->knob->setValue (1.0, juce::sendNotificationAsync);
        mainPanel.applySliderWeight();

        meters->setRange (-30.0);
        options.meterScaleKnob->knob->setValue (-30.0, juce::sendNotificationAsync);
        UserOptions::update ([] (UserOptions::Values& v) { v.Option_Meter_Scale = -30.0f; });
        updateCurveRange();
        chooseBackgroundImage();
        panel->setMeterScaleImage (pluginProcessor.compactMeters ? Layout::compactMode : Layout::normalMode);

        if (!sizeResetDone)
        {
            const juce::ScopedValueSetter<bool> byUser (resizeByUser, true);
            applyScale();
        }

        browser->applyAnimationOption();

        settingsDirty = true;
        sizeResetDone = true;
        options.resetRequested = false;
    }

    // 14-15. The preset bar's lock-panel switch and the lock panel.
    if (take (browser->lockPanelSwitchChanged))
        settingsDirty = true;
    if (take (browser->lockPanel->locksChanged))
        settingsDirty = true;
}

void KQ_Plugin_Template_Editor::saveUserSettings()
{
    if (!settingsDirty)
        return;

    // The graph and option-knob values come from the knobs, the rest as it stands.
    auto values = currentUserSettings (pluginProcessor);
    const auto& mainPanel = browser->getMainPanel();
    const auto& options = *browser->menuSection;
    values.Graph_Color_Back = valueOf (*mainPanel.graphBackKnob);
    values.Graph_Color_GR = valueOf (*mainPanel.graphColourKnob);
    values.Graph_Bri_Wave = valueOf (*mainPanel.graphWaveKnob);
    values.Graph_Bri_CompC = valueOf (*mainPanel.graphCurveKnob);
    values.Option_Slider_Weight = valueOf (*options.sliderWeightKnob);
    values.Option_Meter_Scale = valueOf (*options.meterScaleKnob);

    // A file that cannot be written is skipped; the next change tries again.
    ::saveUserSettings (values);
    settingsDirty = false;
}
