#include "PluginEditor.h"

#include "UI_Panel.h"
#include "core/HostKind.h"
#include "core/PluginProcessor.h"
#include "core/UpdateChecker.h"
#include "core/UserSettings.h"
#include "gui/art/Image_Bank.h"
#include "gui/browser/BrowserComponent.h"
#include "gui/graph/GR_Graph_Master.h"
#include "gui/graph/GainReduction_Curve.h"
#include "gui/layers/BufferedPicture.h"
#include "gui/layout/LayoutTable.h"
#include "gui/meters/Meter_Master.h"
#include "gui/panel/KnobMaster.h"

namespace
{
constexpr int imageCacheTimeoutMs = 10000;
constexpr int openTimerMs = 5;

// The editor's own pictures that the opening shows: the background and the panel artwork of the
// layout, the compact meter overlay, and the preset lists' backgrounds (as the lists are made,
// and as the layout then sets them).
std::vector<int> openingPictures (const KQ_Plugin_Template& p)
{
    const bool compact = p.compactMeters;
    const bool mono = p.getBusCount (true) > 0 && p.getChannelCountOfBus (true, 0) == 1;
    const int floor = UI_Panel::pictureFloor (UserOptions::get().Option_Meter_Scale);
    std::vector<int> pictures{
        compact ? ArtManifest::EditorPicture::backgroundCompact : ArtManifest::editorBackgroundForFloor (floor),
        ArtManifest::panelArtwork (mono, compact),
        ArtManifest::presetListBackground (false, Layout::normalMode),
        ArtManifest::presetListBackground (p.lockPanelShown, compact ? Layout::compactMode : Layout::normalMode)};
    if (compact)
        pictures.push_back (ArtManifest::compactOverlayForFloor (floor));
    return pictures;
}
} // namespace

KQ_Plugin_Template_Editor::KQ_Plugin_Template_Editor (KQ_Plugin_Template& p)
    : juce::AudioProcessorEditor (p)
    , pluginProcessor (p)
    , lastPaintTime (juce::Time::getMillisecondCounterHiRes())
{
    if (&getLookAndFeel() != &resizeLookAndFeel)
        setLookAndFeel (&resizeLookAndFeel);

    pluginProcessor.panelRefreshPending = true;
    juce::ImageCache::setCacheTimeout (imageCacheTimeoutMs);
    pluginProcessor.popupOpen = false;
    pluginProcessor.metersFrozen = false;

    pluginProcessor.loadUserSettings();
    const float readScale = pluginProcessor.savedUiScale;
    if (!pluginProcessor.settingsLoaded)
    {
        // No settings yet: the default for the display's width.
        computePresetScale();
        pluginProcessor.savedUiScale = SizePresets::firstOpeningScaleFor (measureDisplay().width);
    }
    // The first size the host reads is the final one, inside the display's limits: some hosts size
    // their window from that reading alone, ignore what the editor asks for while they attach it,
    // and give that size back whenever they show the window again.
    pluginProcessor.savedUiScale = scaleWithinDisplayLimits (
        pluginProcessor.savedUiScale, pluginProcessor.compactMeters ? compactHeight : normalHeight);
    pluginProcessor.currentUiScale = pluginProcessor.savedUiScale;
    scaleUnsaved = !pluginProcessor.settingsLoaded || pluginProcessor.savedUiScale != readScale;
    pluginProcessor.hostKind = hostKindFor (juce::PluginHostType().type, pluginProcessor.hostKind);

    // Both picture banks and the pictures above, decoded on helper threads in the background (once per
    // process) while the panels are made and the host shows the window; the first drawing of a
    // picture waits for it.
    ArtImages::startDecoding (openingPictures (pluginProcessor));

    editorBackground = std::make_unique<juce::ImageComponent> ("editorBackground");
    editorBackground->setImagePlacement (juce::RectanglePlacement::centred);
    panel = std::make_unique<UI_Panel> (pluginProcessor);
    meters = std::make_unique<Meter_Master> (pluginProcessor);
    meters->setRange ((double) UserOptions::get().Option_Meter_Scale);
    grGraph = std::make_unique<GR_Graph_Master> (pluginProcessor);
    browser = std::make_unique<BrowserComponent> (pluginProcessor);
    browser->setVisible (true);

    addAndMakeVisible (*editorBackground);
    addAndMakeVisible (*grGraph);
    grGraph->setBackdrop (editorBackground.get());
    addAndMakeVisible (*meters);
    addAndMakeVisible (*panel);
    addAndMakeVisible (*browser);

    initialiseEditor();
    drawPicturesAhead();
}

void KQ_Plugin_Template_Editor::initialiseEditor()
{
    applyScale();
    setResizeLimits (400, 300, 3000, 2000);
    setResizable (false, true);
    addMouseListener (&cornerGrip, true);
    startTimer (openTimerMs);
}

KQ_Plugin_Template_Editor::~KQ_Plugin_Template_Editor()
{
    windowWatch.stop();
    removeMouseListener (&cornerGrip);
    // Before any child goes: JUCE asserts when a look-and-feel dies while still in use.
    windowLink.detach();
    setLookAndFeel (nullptr);
    pluginProcessor.editorShowing = 0;
    // The members then go in reverse order: graph, meters, panel, background, preset bar.
}

void KQ_Plugin_Template_Editor::parentHierarchyChanged()
{
    windowLink.attach (*this);
    windowWatch.followWindow();
}

void KQ_Plugin_Template_Editor::timerCallback()
{
    BufferedPicture::setBuffered (*editorBackground, true);
    panel->bufferImagesOnce();
    browser->getMainPanel().bufferImagesOnce();
    timerFired = true;
    stopTimer();
    windowWatch.watch();

    // A window that its host already shows, unpainted, is painted now rather than at the display's
    // next tick, which some hosts run only at their own idle ticks.
    if (auto* window = getPeer(); window != nullptr && !windowWatch.hasBeenShown() && windowWatch.isShownNow())
    {
        repaint();
        window->performAnyPendingRepaintsNow();
    }
}

void KQ_Plugin_Template_Editor::drawPicturesAhead()
{
    // The window's pixel scale is not known before its first paint: the display's is the likely
    // one, and a wrong guess only costs the helpers' time.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const float pixelScale = (float) (display != nullptr ? display->scale : 1.0) *
                             juce::Component::getApproximateScaleFactorForComponent (this);
    BufferedPicture::drawAhead (*editorBackground, pixelScale);
    panel->drawPicturesAhead (pixelScale);
}

void KQ_Plugin_Template_Editor::sleep()
{
    asleep = true;
    windowWatch.stop();
    meters->pause();
    grGraph->pause();
}

void KQ_Plugin_Template_Editor::wake()
{
    asleep = false;
    meters->resume();
    grGraph->resume();
    if (timerFired)
        windowWatch.watch();
}

void KQ_Plugin_Template_Editor::paint (juce::Graphics&)
{
    // The first paint on screen is noted (a size a host sets before it is part of the opening),
    // and a window shown again is painted: the panels wake before they paint, so this very frame
    // shows the levels and settings of now.
    if (asleep || !windowWatch.hasBeenShown())
    {
        const bool onScreen = windowWatch.isShownNow();
        if (asleep && onScreen)
            wake();
    }

    pluginProcessor.editorShowing = 1;
    auto& mainPanel = browser->getMainPanel();

    if (pluginProcessor.hideChildren)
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
        grGraph->setVisible (!pluginProcessor.compactMeters);
        meters->setVisible (true);
        panel->setVisible (true);
        mainPanel.setVisible (true);
    }

    if (pluginProcessor.panelRefreshPending)
    {
        panel->setBackgroundForMode (pluginProcessor.compactMeters ? Layout::compactMode : Layout::normalMode);
        mainPanel.layoutMainRow();
    }
}

void KQ_Plugin_Template_Editor::paintOverChildren (juce::Graphics& g)
{
    windowWatch.sendPaintedPixels();
    if (pluginProcessor.diagnosticsEnabled)
        drawDebugOverlay (g);
    updateCheckStep();
    updateScaleOnPaint (g);
    applyOptionChanges();
    saveUserSettings();
}

void KQ_Plugin_Template_Editor::resized()
{
    const bool keptScale = refreshSizeLimits();
    layoutChildren();
    browser->getMainPanel().applySliderWeight();
    settingsDirty = settingsDirty || keptScale;
}

void KQ_Plugin_Template_Editor::visibilityChanged()
{
    if (isVisible() && pluginProcessor.pluginFormat != 3)
        chooseSizePreset();
}

//==============================================================================
void KQ_Plugin_Template_Editor::chooseBackgroundImage()
{
    if (!pluginProcessor.compactMeters)
    {
        const int floor = UI_Panel::pictureFloor (UserOptions::get().Option_Meter_Scale);
        editorBackground->setImage (ArtImages::editorPicture (ArtManifest::editorBackgroundForFloor (floor)),
                                    juce::RectanglePlacement::stretchToFit);
        grGraph->backdropChanged();
    }
    editorBackground->repaint();
}

void KQ_Plugin_Template_Editor::updateCheckStep()
{
    UpdateCheck::runStartAndPollStep (juce::Desktop::getInstance().getNumComponents());
}
