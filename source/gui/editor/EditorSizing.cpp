// The editor's sizing and scaling: the scale from the display, the size presets and their
// limits, a corner drag becoming the scale, and the children's layout at a scale.
#include "PluginEditor.h"

#include "UI_Panel.h"
#include "core/PluginProcessor.h"
#include "core/UserSettings.h"
#include "gui/art/Image_Bank.h"
#include "gui/browser/BrowserComponent.h"
#include "gui/graph/GR_Graph_Master.h"
#include "gui/graph/GainReduction_Curve.h"
#include "gui/layout/LayoutTable.h"
#include "gui/meters/Meter_Master.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr int vst3Format = 3;

juce::Rectangle<int> scaled (const Layout::Rect& r, float s)
{
    return {(int) (r.x * s), (int) (r.y * s), (int) (r.w * s), (int) (r.h * s)};
}
} // namespace

SizePresets::DisplayMetrics KQ_Plugin_Template_Editor::measureDisplay() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForRect (getScreenBounds());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();

    SizePresets::DisplayMetrics metrics;
    if (display != nullptr)
    {
        metrics.width = display->userArea.getWidth();
        metrics.height = display->userArea.getHeight();
        metrics.monitorArea = display->userArea;
    }
    metrics.hostScaleInverse = hostScaleInverse;
    metrics.contextScale = contextScale;
    return metrics.usable();
}

float KQ_Plugin_Template_Editor::scaleWithinDisplayLimits (float scale, float layoutHeight) const
{
    // Only a host sizes its window from the editor's: outside one (no plug-in format) the scale
    // stays as it is.
    if (pluginProcessor.pluginFormat == 0)
        return scale;
    return SizePresets::scaleWithinLimits (scale, SizePresets::rowFor (measureDisplay()), baseWidth, layoutHeight);
}

void KQ_Plugin_Template_Editor::computePresetScale()
{
    const auto display = measureDisplay();
    displayHeight = display.height;
    pluginProcessor.savedUiScale = SizePresets::presetScaleFor (display);
}

void KQ_Plugin_Template_Editor::chooseSizePreset()
{
    hostScaleInverse = contextScaleKnown ? 1.0f / contextScale
                                         : SizePresets::hostScaleInverseFor (getWidth(), getScreenBounds().getWidth());

    const auto display = measureDisplay();
    const auto row = SizePresets::rowFor (display);
    displayHeight = display.height;
    sizePresetName = row.name;
    pluginProcessor.defaultUiScale = row.defaultScale;
    minWidth = row.minWidth;
    minHeight = row.minHeight;
    maxWidth = row.maxWidth;
    maxHeight = row.maxHeight;
    minWidthFraction = row.minWidthFraction;
    maxWidthFraction = row.maxWidthFraction;
    bottomMargin = row.bottomMargin;

    // The VST3 build applies the preset's limits once, after the window was first found at a
    // limit; the others after the open timer.
    if ((pluginProcessor.pluginFormat != vst3Format && timerFired) || (limitReached && !limitsApplied))
    {
        applySizeLimits();
        if (timerFired)
            limitsApplied = true;
    }
}

void KQ_Plugin_Template_Editor::applySizeLimits()
{
    const int minW = (int) minWidth, minH = (int) minHeight, maxW = (int) maxWidth, maxH = (int) maxHeight;
    if (!refreshingLimits)
    {
        setResizeLimits (minW, minH, maxW, maxH);
        return;
    }

    // Inside resized the window keeps the size it was just given: JUCE's limit setter would
    // constrain it at once and ask the host for another size, which a host still sizing its window
    // may ignore. The limits then hold from the next resize on.
    if (auto* limits = getConstrainer())
        limits->setSizeLimits (minW, minH, maxW, maxH);
    setResizable (minW != maxW || minH != maxH, true);
}

bool KQ_Plugin_Template_Editor::refreshSizeLimits()
{
    // A resize made while this runs calls resized and so this again: the inner run only takes the
    // new size as the scale.
    const bool outermost = !refreshingLimits;
    const juce::ScopedValueSetter<bool> running (refreshingLimits, true);

    if (outermost && pluginProcessor.pluginFormat == vst3Format)
        chooseSizePreset();

    // The scale follows the size the window really has: a corner drag after the open timer, and a
    // host's resize at any time (the editor's own resizes before the timer keep their scale, also
    // when the aspect ratio has rounded the height up by a pixel). When the height is short for the
    // width, the scale fits the height, so nothing is cut off. The settings file keeps the scale
    // that is drawn, except for a size that a host gives back to a window it hid and shows again:
    // that one is drawn and the user's scale kept.
    const float current = pluginProcessor.currentUiScale;
    const int ownHeight = (int) (baseHeight * current);
    const bool ownSize =
        getWidth() == (int) (current * baseWidth) && getHeight() >= ownHeight && getHeight() <= ownHeight + 1;
    const bool givenBack = asleep && windowWatch.hasBeenShown() && !resizeByUser;
    // A size too small to draw anything at is no scale: a host still laying out its window (Ardour
    // gives a VST3 view 1 x 1 first) then finds the editor at its scale and layout, with its
    // pictures drawn, when it gives the real size; nor does a saved scale change on the way.
    const float scale = SizePresets::scaleToFit (getWidth(), getHeight(), baseWidth, baseHeight);
    const bool drawable = scale >= 0.1f;
    if (drawable && (timerFired || !ownSize))
    {
        pluginProcessor.currentUiScale = scale;
        if (!givenBack)
            pluginProcessor.savedUiScale = scale;
    }

    if (drawable && outermost && timerFired && !limitReached && !limitsApplied)
    {
        const auto monitor = measureDisplay().monitorArea;
        const auto monitorWidth = (float) monitor.getWidth();
        const auto monitorHeight = (double) monitor.getHeight();
        const bool belowMinimum = monitorWidth * minWidthFraction / contextScale > (float) (getWidth() - 1);
        const bool aboveMaximum = (float) (getWidth() + 1) > monitorWidth * maxWidthFraction / contextScale;
        const bool tooTall = (double) (getHeight() + 1) > monitorHeight - monitorHeight * 0.15;

        if (belowMinimum || aboveMaximum || tooTall)
        {
            chooseSizePreset();
            limitReached = true;
        }
    }
    return drawable && !givenBack;
}

void KQ_Plugin_Template_Editor::updateScaleOnPaint (juce::Graphics& g)
{
    if (!timerFired)
        return;

    const float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (pixelScale > 0.1f && std::isfinite (pixelScale))
        contextScale = pixelScale;

    if (scaleUnsaved)
    {
        // The scale the constructor settled (the display's default without a settings file, or the
        // saved scale brought inside the display's limits) reaches the file; the window already
        // has its size.
        pluginProcessor.settingsLoaded = true;
        settingsDirty = true;
        scaleUnsaved = false;
    }

    // A window wider than its display is laid out again, but only when the display, the window
    // or the scale changed since the last time: the layout itself asks for another paint.
    const auto display = measureDisplay();
    if (display.width < getScreenBounds().getWidth())
    {
        const OversizeRun now{display.monitorArea, getScreenBounds(), pluginProcessor.currentUiScale};
        if (!(now == lastOversizeRun))
        {
            chooseSizePreset();
            applyScale();
            layoutChildren();
            lastOversizeRun = {measureDisplay().monitorArea, getScreenBounds(), pluginProcessor.currentUiScale};
        }
    }

    contextScaleKnown = true;
}

void KQ_Plugin_Template_Editor::applyScale()
{
    chooseBackgroundImage();

    // Never size the window from a scale that is not a usable number.
    if (!std::isfinite (pluginProcessor.currentUiScale) || pluginProcessor.currentUiScale <= 0.0f)
        pluginProcessor.currentUiScale = 1.0f;
    const float s = pluginProcessor.currentUiScale;

    if (pluginProcessor.compactMeters)
    {
        editorBackground->setImage (ArtImages::editorPicture (ArtManifest::EditorPicture::backgroundCompact),
                                    juce::RectanglePlacement::stretchToFit);
        grGraph->backdropChanged();
        baseHeight = compactHeight;
        meters->setLayoutMode (Layout::compactMode);
        browser->setSizeMode (Layout::compactMode, Layout::compactRowOffset);
    }
    else
    {
        baseHeight = normalHeight;
        meters->setLayoutMode (Layout::normalMode);
        browser->setSizeMode (Layout::normalMode, 0);
    }

    setSize ((int) (s * baseWidth), (int) (baseHeight * s));
    followHostWindow();
}

void KQ_Plugin_Template_Editor::parentSizeChanged() { followHostWindow(); }

void KQ_Plugin_Template_Editor::followHostWindow()
{
    // Only the VST3 wrapper's window is exactly the host's view: a host that refuses a size, or
    // answers with another, leaves it at the size it holds, and the editor takes that size.
    auto* window = getParentComponent();
    if (window == nullptr || pluginProcessor.wrapperType != juce::AudioProcessor::wrapperType_VST3)
        return;

    const auto held = getLocalArea (window, window->getLocalBounds());
    // Under a host's scale factor the two sizes round separately: a pixel apart is the same size.
    const int tolerance = getTransform().isIdentity() ? 0 : 1;
    if (held.isEmpty() || (std::abs (held.getWidth() - getWidth()) <= tolerance &&
                           std::abs (held.getHeight() - getHeight()) <= tolerance))
        return;
    setSize (held.getWidth(), held.getHeight());
}

void KQ_Plugin_Template_Editor::layoutChildren()
{
    const float s = pluginProcessor.currentUiScale;
    const bool compact = pluginProcessor.compactMeters;
    const juce::Rectangle<int> whole (0, 0, (int) (baseWidth * s), (int) (baseHeight * s));

    editorBackground->setBounds (whole);
    panel->setBounds (whole);
    browser->setBounds (whole);
    grGraph->setBounds (scaled (Layout::graph, s));

    const int mode = compact ? Layout::compactMode : Layout::normalMode;
    panel->setMeterScaleImage (mode);
    panel->setBackgroundForMode (mode);
    meters->setBounds (scaled (compact ? Layout::meterPanelCompact : Layout::meterPanelNormal, s));
    pluginProcessor.layoutFactor = compact ? 1.02f : 1.0f;
    grGraph->setVisible (!compact);
    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio (compact ? Layout::compactAspectRatio : Layout::normalAspectRatio);

    browser->updateLayout (resizeByUser);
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
