/*
 * Positions every panel control from base coordinates in a layout table, scaled by the processor's
 * current UI scale. Positions are rounded with r and picture-derived sizes are truncated with t.
 * resized sizes the background catcher and calls layoutControls. That method places the top bar,
 * mode buttons and selectors, mix and slider knobs, switches, read-out labels, the side-chain
 * column and the graph options for the meter layout, then calls layoutMainRow. layoutMainRow reads
 * the input bus's channel count to pick mono or stereo positions and to hide stereo-only controls.
 * Most vertical positions subtract yOffset, but the top bar, the side-chain column and the graph
 * options panel ignore it.
 */
#include "KnobMaster.h"

#include "core/PluginProcessor.h"
#include "gui/layout/LayoutTable.h"

namespace
{
// Base value times the scale, plus 0.5, truncated toward zero (a negative base lands one pixel
// nearer to zero than rounding would put it).
int r (float v) { return (int) (v + 0.5f); }
// Truncated toward zero.
int t (float v) { return (int) v; }

// Pixel shifts added to the label y of the slider, large and mix read-outs. All are zero outside
// the scales listed below.
struct Corrections
{
    int slider = 0, large = 0, mix = 0;
};

// Read-out label corrections by the saved scale: half-open ranges compared in double
// precision, except the end at 1.0, compared in single precision as the scale is stored.
Corrections correctionsFor (float savedScale)
{
    // For example, 0.87 falls in the second range and returns {0, 0, 1}: only mix labels move, by
    // one pixel. Exactly 1.0, and anything from 1.0 up to 1.14, gets no correction.
    const auto v = (double) savedScale;
    const auto in = [v] (double low, double high) { return v >= low && v < high; };
    if (in (0.80, 0.85))
        return {1, 1, 0};
    if (in (0.85, 0.89))
        return {0, 0, 1};
    if (in (0.89, 0.94))
        return {0, 2, 0};
    if (v >= 0.94 && savedScale < 1.0f)
        return {0, 1, 0};
    if (in (1.14, 1.2))
        return {0, 1, -1};
    if (in (1.35, 1.39))
        return {1, 0, 0};
    if (in (1.39, 1.44))
        return {0, 1, 0};
    return {};
}
} // namespace

void KnobMaster::resized()
{
    // Covers the full editor width and normal height, truncated rather than rounded.
    const auto s = processor.currentUiScale;
    backgroundCatcher->setBounds (0, 0, t (Layout::editorWidth * s), t (Layout::normalHeight * s));
    layoutControls();
}

void KnobMaster::layoutControls()
{
    const auto s = processor.currentUiScale;
    // Pictures are sized at u, half the scale. For example, a 100-pixel-wide picture at scale 1.5
    // gets t (75.5), which is 75 pixels.
    const auto u = (float) ((double) s * 0.5);
    const auto yo = (float) yOffset;

    // dy shifts the base y before scaling: y 200 with dy 10 at scale 1.5 gives r (285) = 285.
    const auto place = [s] (juce::Component& c, const Layout::Rect& rect, float dy = 0.0f)
    { c.setBounds (r (rect.x * s), r ((rect.y - dy) * s), r (rect.w * s), r (rect.h * s)); };
    // A picture-sized child at a base position: half the picture's size times the scale.
    const auto placeImage = [s, u] (juce::Component& c, Layout::Point at, const juce::Image& image, float dy = 0.0f)
    {
        c.setBounds (r (at.x * s),
                     r ((at.y - dy) * s),
                     t ((float) image.getWidth() * u + 0.5f),
                     t ((float) image.getHeight() * u + 0.5f));
    };
    // Top-bar pictures: their height drawn at a fraction of the scale.
    const auto placeTopBar = [s, u] (juce::Component& c, int x, Layout::Point at, const juce::Image& image)
    {
        c.setBounds (x,
                     r (at.y * s),
                     t ((float) image.getWidth() * u + 0.5f),
                     t ((float) image.getHeight() * Layout::topBarHeightFactor * s + 0.5f));
    };

    // Top bar.
    placeTopBar (
        *undoRedoImage, r (Layout::undoRedoImage.x * s), Layout::undoRedoImage, imageBank2[PictureB::undoRedoNone]);
    place (*undoArea, Layout::undoArea);
    place (*redoArea, Layout::redoArea);
    placeTopBar (
        *stepImage, (int) ((double) Layout::stepImage.x * s + 0.5), Layout::stepImage, imageBank2[PictureB::step]);
    place (*previousArea, Layout::previousArea);
    place (*nextArea, Layout::nextArea);
    placeTopBar (*slotImage, r (Layout::slotImage.x * s), Layout::slotImage, imageBank2[PictureB::slotA]);
    place (*slotAArea, Layout::slotAArea);
    place (*slotBArea, Layout::slotBArea);
    placeTopBar (
        *copySaveImage, r (Layout::copySaveImage.x * s), Layout::copySaveImage, imageBank2[PictureB::copySave]);
    place (*copyArea, Layout::copyArea);
    place (*saveArea, Layout::saveArea);
    // Badge and menu pictures use their own factors of the full scale instead of u.
    const auto& badge = imageBank2[PictureB::updateBadge];
    updateBadge->setBounds (r (Layout::updateBadge.x * s),
                            r (Layout::updateBadge.y * s),
                            t ((float) badge.getWidth() * Layout::updateBadgeFactor * s + 0.5f),
                            t ((float) badge.getHeight() * Layout::updateBadgeFactor * s + 0.5f));
    const auto& menu = imageBank2[PictureB::menu];
    menuImage->setBounds (r (Layout::menuImage.x * s),
                          r (Layout::menuImage.y * s),
                          t ((float) menu.getWidth() * Layout::topBarHeightFactor * s + 0.5f),
                          t ((float) menu.getHeight() * Layout::topBarHeightFactor * s + 0.5f));
    place (*menuArea, Layout::menuArea);
    place (*titleArea, Layout::titleArea);
    place (*updateArea, Layout::updateArea);

    // Mode buttons and their selectors: the same row of the layout table.
    const auto selectors = selectorList();
    const auto modeButtons = modeButtonList();
    for (size_t i = 0; i < selectors.size(); ++i)
    {
        // Each button takes its size from its selector's first mode picture, truncated with no
        // +0.5, so all modes share that size.
        const auto& picture = imageBank[selectors[i]->table.modeImages[0]];
        modeButtons[i]->setBounds (t (Layout::modeButtonX[i] * s),
                                   t ((Layout::modeButtonY - yo) * s),
                                   t ((float) picture.getWidth() * u),
                                   t ((float) picture.getHeight() * u));
    }
    for (auto* selector : selectors)
    {
        selector->setYOffset (yOffset);
        // setBounds with unchanged bounds would not call resized, so it is called directly to
        // apply the new yOffset.
        if (selector->getBounds() == getLocalBounds())
            selector->resized();
        else
            selector->setBounds (getLocalBounds());
    }

    // Mix knobs: Glue MIX and Master Mix sit one pixel right of their scaled x.
    const auto placeKnob = [&] (juce::Component& c, const Layout::Knob& k, bool mono)
    {
        // A non-zero xPixels is added after scaling and x is truncated; otherwise the knob goes
        // through place, with x rounded.
        const auto& rect = mono ? k.mono : k.stereo;
        if (k.xPixels != 0.0f)
            c.setBounds (t (rect.x * s + k.xPixels), r ((rect.y - yo) * s), r (rect.w * s), r (rect.h * s));
        else
            place (c, rect, yo);
    };
    // Entries 8 and 9 of mainRowKnobs; layoutMainRow uses entries 0 to 7 for the main row.
    placeKnob (*preampMixKnob, Layout::mainRowKnobs[8], false);
    placeKnob (*glueMixKnob, Layout::mainRowKnobs[9], false);
    placeKnob (*masterMixKnob, Layout::masterMixKnob, false);

    const auto sliders = sliderKnobList();
    for (size_t i = 0; i < sliders.size(); ++i)
        place (*sliders[i], Layout::sliderKnobs[i].bounds, yo);

    // extra is added before truncation, growing the switch by up to one pixel per unit.
    const auto switchSize = [u] (const juce::Image& image, float extra)
    { return juce::Point<int> (t ((float) image.getWidth() * u + extra), t ((float) image.getHeight() * u + extra)); };
    const auto placeSwitch = [&] (juce::Component& c, Layout::Point at, const juce::Image& image, float extra)
    {
        const auto size = switchSize (image, extra);
        c.setBounds (r (at.x * s), r ((at.y - yo) * s), size.x, size.y);
    };
    // M/S and Stereo Link are placed here at their stereo positions only; layoutMainRow skips them
    // and hides them in mono.
    placeSwitch (*msModeButton, Layout::switches[Layout::msModeSwitch].stereo, imageBank2[PictureB::msModeOn], 1.0f);
    placeSwitch (
        *stereoLinkButton, Layout::switches[Layout::stereoLinkSwitch].stereo, imageBank2[PictureB::stereoLinkOn], 1.0f);
    placeImage (*msModeLamp, Layout::switches[Layout::msModeSwitch].lampStereo, imageBank2[PictureB::lampSwitch], yo);
    placeImage (
        *stereoLinkLamp, Layout::switches[Layout::stereoLinkSwitch].lampStereo, imageBank2[PictureB::lampSwitch], yo);
    placeSwitch (*bypassButton, Layout::bypassSwitch, imageBank2[PictureB::bypassOff], 1.0f);
    // The first blocker uses the left rectangle and every later one the right; all values are
    // truncated.
    for (size_t i = 0; i < bypassBlockers.size(); ++i)
    {
        const auto& rect = i == 0 ? Layout::bypassBlockerLeft : Layout::bypassBlockerRight;
        bypassBlockers[i]->setBounds (t (rect.x * s), t ((rect.y - yo) * s), t (rect.w * s), t (rect.h * s));
    }

    layoutValueDisplays (s);

    // The side-chain column, the graph and meter-layout buttons: by the meter layout.
    const auto compact = processor.compactMeters;
    // The overdraw setting of these two knob strips follows the meter layout: 0 when compact, −1
    // otherwise.
    for (auto* knob : {inputKnob.get(), scFilterKnob.get()})
        knob->knob->overdraw = compact ? 0 : -1;
    place (*inputKnob, compact ? Layout::inputKnobCompact : Layout::inputKnobNormal);
    place (*scFilterKnob, compact ? Layout::scFilterKnobCompact : Layout::scFilterKnobNormal);
    placeImage (*internalSourceButton,
                compact ? Layout::internalSourceCompact : Layout::internalSourceNormal,
                imageBank2[PictureB::scInternalOn]);
    placeImage (*externalSourceButton,
                compact ? Layout::externalSourceCompact : Layout::externalSourceNormal,
                imageBank2[PictureB::scExternalOn]);
    placeImage (
        *scListenButton, compact ? Layout::scListenCompact : Layout::scListenNormal, imageBank2[PictureB::scListenOn]);
    placeImage (*graphOptionsButton,
                compact ? Layout::graphOptionsCompact : Layout::graphOptionsNormal,
                imageBank2[PictureB::graphOptions]);
    place (*meterLayoutArea, compact ? Layout::meterLayoutAreaCompact : Layout::meterLayoutAreaNormal);
    if (compact)
        placeImage (*meterLayoutButton, Layout::meterLayoutButtonCompact, imageBank2[PictureB::layoutNormal]);
    else
        placeImage (*meterLayoutButton, Layout::meterLayoutButtonNormal, imageBank2[PictureB::layoutCompact]);
    // Re-applied on every layout pass.
    meterLayoutButton->button->tag = 1;
    // In the compact layout the hover zone sits at the origin and keeps only the scaled size.
    if (compact)
        graphHoverZone->setBounds (
            0, 0, r (Layout::graphHoverZoneCompact.w * s), r (Layout::graphHoverZoneCompact.h * s));
    else
        place (*graphHoverZone, Layout::graphHoverZoneNormal);

    // Graph options panel.
    placeImage (*graphPanel, Layout::graphPanel, imageBank2[PictureB::graphPanel]);
    // Graph knobs use the full scale, not u, so their picture is drawn at its stored size times s.
    const auto& knobPicture = imageBank[PictureA::optionKnob];
    const auto graphKnobs = graphKnobList();
    for (size_t i = 0; i < graphKnobs.size(); ++i)
        graphKnobs[i]->setBounds (r (Layout::graphKnobs[i].x * s),
                                  r (Layout::graphKnobs[i].y * s),
                                  t ((float) knobPicture.getWidth() * s + 0.5f),
                                  t ((float) knobPicture.getHeight() * s + 0.5f));
    placeImage (*graphResetButton, Layout::graphResetButton, imageBank2[PictureB::graphReset]);

    // Placed after the rest, so the main row reflects the current bus layout each time.
    layoutMainRow();

    // Scales are set after the bounds are final.
    for (auto* knob :
         {inputKnob.get(), scFilterKnob.get(), preampMixKnob.get(), glueMixKnob.get(), masterMixKnob.get()})
        knob->setScale (s);
    for (auto* knob : sliders)
        knob->setScale (s);
    for (auto* knob : graphKnobs)
        knob->setScale (s);

    inputKnob->knob->repaint();
    scFilterKnob->knob->repaint();
    for (auto* button :
         {internalSourceButton.get(), externalSourceButton.get(), scListenButton.get(), meterLayoutButton.get()})
        button->repaint();
}

void KnobMaster::layoutValueDisplays (float s)
{
    // Corrections follow the saved scale, not the current one.
    const auto fix = correctionsFor (processor.savedUiScale);
    const auto compact = processor.compactMeters;

    // Large and mix knobs (every modulated knob after Input and SC Filter): a 60 x 18 label.
    const auto modulated = modKnobs();
    // Skips the first two modulated knobs, taken to be Input and SC Filter. Their backgrounds are
    // the consecutive PictureB names starting at thresholdValue, one per knob.
    const auto* const knobs = modulated.data() + 2;
    constexpr size_t knobCount = std::tuple_size<decltype (modulated)>::value - 2;
    for (size_t i = 0; i < knobCount; ++i)
    {
        // The first eight get the large correction and the rest the mix correction.
        const auto correction = i < 8 ? fix.large : fix.mix;
        const auto& bg = Layout::valueBackgrounds[i];
        const auto& label = Layout::valueLabels[i];
        knobs[i]->setBackgroundImage (imageBank2[PictureB::thresholdValue + (int) i],
                                      (int) bg.x,
                                      (int) bg.y,
                                      (int) label.x,
                                      (int) label.y + correction,
                                      (int) Layout::valueLabelWidth,
                                      (int) Layout::valueLabelHeight,
                                      0.5f,
                                      s,
                                      0.5f);
    }

    // Slider knobs, Input and SC Filter: a label of half the background picture's size.
    const auto& sliderBackground = imageBank2[PictureB::sliderValue];
    const auto sliders = sliderKnobList();
    for (size_t i = 0; i < sliders.size(); ++i)
    {
        const auto& row = Layout::sliderKnobs[i];
        // Both the background and the label position follow the meter layout, as the slider knobs
        // move with it.
        const auto& bg = compact ? row.displayCompact : row.displayNormal;
        const auto& label = compact ? row.labelCompact : row.labelNormal;
        sliders[i]->setBackgroundImage (sliderBackground,
                                        (int) bg.x,
                                        (int) bg.y,
                                        (int) label.x,
                                        (int) label.y + fix.slider,
                                        sliderBackground.getWidth() / 2,
                                        sliderBackground.getHeight() / 2,
                                        0.5f,
                                        s,
                                        0.5f);
    }

    const auto& sideBackground = imageBank2[PictureB::smallValue];
    // The side-column read-outs get no scale correction.
    const auto sideDisplay = [&] (Knob_KQ_Mod& knob, Layout::Point bg, Layout::Point label)
    {
        knob.setBackgroundImage (sideBackground,
                                 (int) bg.x,
                                 (int) bg.y,
                                 (int) label.x,
                                 (int) label.y,
                                 sideBackground.getWidth() / 2,
                                 sideBackground.getHeight() / 2,
                                 0.5f,
                                 s,
                                 0.5f);
    };
    sideDisplay (*inputKnob,
                 compact ? Layout::inputDisplayCompact : Layout::inputDisplayNormal,
                 compact ? Layout::inputLabelCompact : Layout::inputLabelNormal);
    sideDisplay (*scFilterKnob,
                 compact ? Layout::scFilterDisplayCompact : Layout::scFilterDisplayNormal,
                 compact ? Layout::scFilterLabelCompact : Layout::scFilterLabelNormal);
}

void KnobMaster::layoutMainRow()
{
    // Cleared before the bus layout is read, so a request raised meanwhile is served by the next paint.
    processor.panelRefreshPending = false;
    const auto s = processor.currentUiScale;
    const auto u = (float) ((double) s * 0.5);
    const auto yo = (float) yOffset;
    // Mono only when an input bus exists and its first bus has exactly one channel. No input bus
    // gives the stereo layout.
    const auto mono = processor.getBusCount (true) > 0 && processor.getChannelCountOfBus (true, 0) == 1;

    imagerKnob->setVisible (!mono);
    msModeButton->setVisible (!mono);
    stereoLinkButton->setVisible (!mono);
    if (mono)
    {
        msModeLamp->setVisible (false);
        stereoLinkLamp->setVisible (false);
    }
    else
    {
        // Lamps are restored from the toggle states when the stereo switches reappear.
        refreshSwitchLamp (*msModeButton);
        refreshSwitchLamp (*stereoLinkButton);
    }

    const auto at = [s, yo] (Layout::Point p) { return juce::Point<int> (r (p.x * s), r ((p.y - yo) * s)); };
    const auto imageSize = [u] (const juce::Image& image, float extra)
    { return juce::Point<int> (t ((float) image.getWidth() * u + extra), t ((float) image.getHeight() * u + extra)); };
    const auto put = [&] (juce::Component& c, Layout::Point p, juce::Point<int> size)
    { c.setBounds (at (p).x, at (p).y, size.x, size.y); };

    // Switches grow by the extra, except the Auto switches: their picture's size. Sizes come from
    // the on picture and the lamp picture.
    const auto switchExtra = mono ? 2.0f : 1.0f;
    const auto lamps = lampSwitches();
    for (size_t i = 0; i < lamps.size(); ++i)
    {
        // Skipped because layoutControls already placed these two at their stereo positions.
        if (i == Layout::msModeSwitch || i == Layout::stereoLinkSwitch)
            continue; // they keep their place (layoutControls)
        const auto& lampSwitch = lamps[i];
        const auto& place = Layout::switches[i];
        const auto autoSwitch = i == Layout::autoAttackSwitch || i == Layout::autoReleaseSwitch;
        put (*lampSwitch.button,
             mono ? place.mono : place.stereo,
             imageSize (lampSwitch.button->onImage, autoSwitch ? 0.5f : switchExtra));
        // The lamp is sized from the picture it currently shows.
        put (*lampSwitch.lamp, mono ? place.lampMono : place.lampStereo, imageSize (lampSwitch.lamp->getImage(), 0.5f));
    }

    const std::array<Knob_KQ_Mod*, 8> knobs{thresholdKnob.get(),
                                            ratioKnob.get(),
                                            attackKnob.get(),
                                            releaseKnob.get(),
                                            punchKnob.get(),
                                            grooveKnob.get(),
                                            imagerKnob.get(),
                                            outputKnob.get()};
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto& rect = mono ? Layout::mainRowKnobs[i].mono : Layout::mainRowKnobs[i].stereo;
        knobs[i]->setBounds (r (rect.x * s), r ((rect.y - yo) * s), r (rect.w * s), r (rect.h * s));
    }
    // The grey knobs copy the live knobs' bounds, so they must follow the loop that places them.
    attackGreyKnob->setBounds (attackKnob->getBounds());
    releaseGreyKnob->setBounds (releaseKnob->getBounds());

    for (auto* knob : knobs)
        knob->setScale (s);
    attackGreyKnob->setScale (s);
    releaseGreyKnob->setScale (s);
}
