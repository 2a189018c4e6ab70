#include "PluginEditor.h"

#include "UI_Panel.h"
#include "UpdateChecker.h"
#include "core/HostKind.h"
#include "core/PluginProcessor.h"
#include "core/UserSettings.h"
#include "gui/art/Image_Bank.h"
#include "gui/browser/BrowserComponent.h"
#include "gui/graph/GR_Graph_Master.h"
#include "gui/graph/GainReduction_Curve.h"
#include "gui/layout/LayoutTable.h"
#include "gui/meters/Meter_Master.h"
#include "gui/panel/KnobMaster.h"

namespace
{
constexpr int imageCacheTimeoutMs = 10000;
constexpr int openTimerMs = 5;
constexpr int normalMode = 1, compactMode = 3;

juce::Rectangle<int> scaled (const Layout::Rect& r, float s)
{
    return {(int) (r.x * s), (int) (r.y * s), (int) (r.w * s), (int) (r.h * s)};
}
} // namespace

KQ_Plugin_Template_Editor::KQ_Plugin_Template_Editor (KQ_Plugin_Template& p)
    : juce::AudioProcessorEditor (p)
    , processor (p)
    , lastPaintTime (juce::Time::getMillisecondCounterHiRes())
{
    if (&getLookAndFeel() != &resizeLookAndFeel)
        setLookAndFeel (&resizeLookAndFeel);

    processor.panelRefreshPending = true;
    juce::ImageCache::setCacheTimeout (imageCacheTimeoutMs);
    processor.popupOpen = false;
    processor.metersFrozen = false;

    processor.loadUserSettings();
    if (!processor.settingsLoaded)
        computePresetScale();
    processor.currentUiScale = processor.savedUiScale;
    processor.hostKind = hostKindFor (juce::PluginHostType().type, processor.hostKind);

    editorBackground = std::make_unique<juce::ImageComponent> ("editorBackground");
    editorBackground->setImagePlacement (juce::RectanglePlacement::centred);
    panel = std::make_unique<UI_Panel> (processor);
    meters = std::make_unique<Meter_Master> (processor);
    meters->setRange ((double) UserOptions::get().Option_Meter_Scale);
    grGraph = std::make_unique<GR_Graph_Master> (processor);
    browser = std::make_unique<BrowserComponent> (processor);
    browser->setVisible (true);

    addAndMakeVisible (*editorBackground);
    addAndMakeVisible (*grGraph);
    addAndMakeVisible (*meters);
    addAndMakeVisible (*panel);
    addAndMakeVisible (*browser);

    initialiseEditor();
}

void KQ_Plugin_Template_Editor::initialiseEditor()
{
    applyScale();
    setResizeLimits (400, 300, 3000, 2000);
    setResizable (false, true);
    startTimer (openTimerMs);
}

KQ_Plugin_Template_Editor::~KQ_Plugin_Template_Editor()
{
    // Before any child goes: JUCE asserts when a look-and-feel dies while still in use.
    setLookAndFeel (nullptr);
    processor.editorShowing = 0;
    // The members then go in reverse order: graph, meters, panel, background, preset bar.
}

void KQ_Plugin_Template_Editor::timerCallback()
{
    editorBackground->setBufferedToImage (true);
    panel->bufferImagesOnce();
    browser->getMainPanel().bufferImagesOnce();
    timerFired = true;
    stopTimer();
}

void KQ_Plugin_Template_Editor::paint (juce::Graphics&)
{
    processor.editorShowing = 1;
    auto& mainPanel = browser->getMainPanel();

    if (processor.hideChildren)
    {
        editorBackground->setVisible (false);
        grGraph->setVisible (false);
        meters->setVisible (false);
        panel->setVisible (false);
        mainPanel.setVisible (false);
        sizeResetDone = false;
    }
    else if (!editorBackground->isVisible() || !panel->isVisible())
    {
        editorBackground->setVisible (true);
        grGraph->setVisible (!processor.compactMeters);
        meters->setVisible (true);
        panel->setVisible (true);
        mainPanel.setVisible (true);
    }

    if (processor.panelRefreshPending)
    {
        panel->setBackgroundForMode (processor.compactMeters ? compactMode : normalMode);
        mainPanel.layoutMainRow();
    }
}

void KQ_Plugin_Template_Editor::paintOverChildren (juce::Graphics& g)
{
    if (processor.diagnosticsEnabled)
        drawDebugOverlay (g);
    updateCheckStep();
    updateScaleOnPaint (g);
    applyOptionChanges();
    saveUserSettings();
}

void KQ_Plugin_Template_Editor::resized()
{
    refreshSizeLimits();
    layoutChildren();
    browser->getMainPanel().applySliderWeight();
    settingsDirty = true;
}

void KQ_Plugin_Template_Editor::visibilityChanged()
{
    if (isVisible() && processor.pluginFormat != 3)
        chooseSizePreset();
}

//==============================================================================
void KQ_Plugin_Template_Editor::computePresetScale() {}

void KQ_Plugin_Template_Editor::chooseSizePreset() {}

void KQ_Plugin_Template_Editor::refreshSizeLimits()
{
    if (processor.pluginFormat == 3)
        chooseSizePreset();

    // A corner drag becomes the new scale, and the settings file keeps it.
    if (timerFired)
    {
        float scale = (float) getWidth() * inverseBaseWidth;
        if (scale < 0.1f)
            scale = 1.0f;
        processor.currentUiScale = scale;
        processor.savedUiScale = scale;
    }
}

void KQ_Plugin_Template_Editor::updateScaleOnPaint (juce::Graphics&) {}

void KQ_Plugin_Template_Editor::applyScale()
{
    chooseBackgroundImage();
    const float s = processor.currentUiScale;

    if (processor.compactMeters)
    {
        editorBackground->setImage (ArtImages::editorPicture (ArtManifest::EditorPicture::backgroundCompact),
                                    juce::RectanglePlacement::stretchToFit);
        baseHeight = compactHeight;
        meters->setLayoutMode (compactMode);
    }
    else
    {
        baseHeight = normalHeight;
        meters->setLayoutMode (normalMode);
    }

    setSize ((int) (s * baseWidth), (int) (baseHeight * s));
}

void KQ_Plugin_Template_Editor::layoutChildren()
{
    const float s = processor.currentUiScale;
    const bool compact = processor.compactMeters;
    const juce::Rectangle<int> whole (0, 0, (int) (baseWidth * s), (int) (baseHeight * s));

    editorBackground->setBounds (whole);
    panel->setBounds (whole);
    browser->setBounds (whole);
    grGraph->setBounds (scaled (Layout::graph, s));

    const int mode = compact ? compactMode : normalMode;
    browser->setSizeMode (mode, compact ? Layout::compactRowOffset : 0);
    browser->updateLayout();
    panel->setMeterScaleImage (mode);
    panel->setBackgroundForMode (mode);
    meters->setBounds (scaled (compact ? Layout::meterPanelCompact : Layout::meterPanelNormal, s));
    processor.layoutFactor = compact ? 1.02f : 1.0f;
    grGraph->setVisible (!compact);
    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio (compact ? Layout::compactAspectRatio : Layout::normalAspectRatio);

    meters->layoutForMode();
    grGraph->layoutViews();
    updateCurveRange();
}

void KQ_Plugin_Template_Editor::updateCurveRange()
{
    // The graph's floor, the history's range at the shared sample spacing, then the curve's
    // range and its recomputed targets.
    lineFactor = 1.2;
    grGraph->setRange ((double) UserOptions::get().Option_Meter_Scale, 1.2);
}

//==============================================================================
void KQ_Plugin_Template_Editor::applyOptionChanges() {}

void KQ_Plugin_Template_Editor::saveUserSettings() {}

void KQ_Plugin_Template_Editor::chooseBackgroundImage()
{
    if (!processor.compactMeters)
    {
        const int floor = UI_Panel::pictureFloor (UserOptions::get().Option_Meter_Scale);
        editorBackground->setImage (ArtImages::editorPicture (ArtManifest::editorBackgroundForFloor (floor)),
                                    juce::RectanglePlacement::stretchToFit);
    }
    editorBackground->repaint();
}

void KQ_Plugin_Template_Editor::drawDebugOverlay (juce::Graphics&) {}

void KQ_Plugin_Template_Editor::updateCheckStep() { UpdateCheck::runStartAndPollStep(); }
