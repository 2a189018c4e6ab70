// Composes the written pictures into a rough picture of the whole editor at scale 2 (normal and
// compact layout) and into contact sheets, for checking the art by eye. Not used by the build.

#include "Preview.h"
#include "Theme.h"

#include "core/Palette.h"
#include "gui/art/ArtManifest.h"
#include "gui/layout/LayoutTable.h"

#include <cstdio>

namespace Preview
{
namespace
{
namespace PictureA = ArtManifest::PictureA;
namespace PictureB = ArtManifest::PictureB;

// Turns manifest entries into images read from one folder. a, b and editor index the three
// manifest tables by casting a name to size_t. Nothing is cached, so every call reads the file
// from disk again.
struct Loader
{
    juce::File folder;

    juce::Image get (const ArtManifest::Entry& e) const
    {
        return juce::ImageFileFormat::loadFrom (folder.getChildFile (e.fileName));
    }
    juce::Image a (PictureA::Name n) const { return get (ArtManifest::imageBank[(size_t) n]); }
    juce::Image b (PictureB::Name n) const { return get (ArtManifest::imageBank2[(size_t) n]); }
    juce::Image editor (int n) const { return get (ArtManifest::editor[(size_t) n]); }
};

// Every layout coordinate is multiplied by this, so the 870-unit-wide editor becomes a
// 1740-pixel-wide preview.
constexpr float s = 2.0f; // preview scale

// Scales a rectangle given in layout units into preview pixels, for example R (10, 20, 30, 40)
// gives {20, 40, 60, 80}.
juce::Rectangle<float> R (float x, float y, float w, float h) { return {x * s, y * s, w * s, h * s}; }

// A picture drawn at half its pixel size times the scale (as the editor does).
void put (juce::Graphics& g, const juce::Image& im, float x, float y)
{
    // With s = 2 the halving and the scale cancel. A 100×60 picture fills a 100×60 rectangle at
    // (2x, 2y), so double-density art appears at its own pixel size.
    g.drawImage (im,
                 R (x, y, (float) im.getWidth() * 0.5f, (float) im.getHeight() * 0.5f),
                 juce::RectanglePlacement::stretchToFit);
}

// Strips hold their frames stacked vertically at equal height. The integer division drops any
// leftover rows, and frame is not range-checked. Example: a 2740-pixel strip of 137 frames gives
// fh 20, and frame 68 starts at row 1360.
void putFrame (juce::Graphics& g, const juce::Image& strip, int frames, int frame, float x, float y)
{
    const auto fh = strip.getHeight() / frames;
    const auto f = strip.getClippedImage ({0, frame * fh, strip.getWidth(), fh});
    put (g, f, x, y);
}

// Paints layers back to front: background, meter fills and read-outs, then panel artwork over
// them, then overlays, top bar, knobs, sliders, switches and mode buttons. The optional
// graph-options view and the open selector come last, then the PNG and, for plain views, two crops
// are written. In compact layout the control rows are drawn shift units higher.
void composeEditor (const Loader& l, const juce::File& out, bool compact, bool graphOptions = false, int selector = -1)
{
    const float h = compact ? Layout::compactHeight : Layout::normalHeight;
    const float shift = compact ? (float) Layout::compactRowOffset : 0.0f;
    // The final true clears the image to transparent before anything is drawn.
    juce::Image image (juce::Image::ARGB, (int) (870 * s), (int) (h * s), true, juce::SoftwareImageType());
    juce::Graphics g (image);

    // The background is stretched over the whole image. The normal view always uses the -30 floor
    // background, matching the -30 scale overlay drawn later.
    g.drawImage (l.editor (compact ? ArtManifest::EditorPicture::backgroundCompact
                                   : ArtManifest::EditorPicture::backgroundFloor30),
                 image.getBounds().toFloat(),
                 juce::RectanglePlacement::stretchToFit);

    // Some meter levels and a reduction, as the meters would draw them.
    if (!compact)
    {
        const auto& v = Layout::meterVertical;
        // Fills the left half of a meter from the bottom up to fraction u, and the right half up
        // to 0.95 u. Example: u = 0.8 on a 100-pixel meter trims 20 pixels from the top. Peak is
        // drawn before RMS so the lower RMS fill sits on top of it.
        const auto level = [&] (const Layout::Rect& m, float u, juce::Colour c)
        {
            const auto r = R (Layout::meterPanelNormal.x + m.x, Layout::meterPanelNormal.y + m.y, m.w, m.h);
            g.setColour (c);
            g.fillRect (r.withTrimmedTop (r.getHeight() * (1.0f - u)).withWidth (r.getWidth() * 0.5f - 0.85f * s));
            g.fillRect (r.withTrimmedTop (r.getHeight() * (1.0f - u * 0.95f))
                            .withTrimmedLeft (r.getWidth() * 0.5f)
                            .withTrimmedRight (0.9f * s));
        };
        level (v.inputMeter, 0.8f, Theme::meterPeak);
        level (v.inputMeter, 0.62f, Theme::meterRms);
        level (v.outputMeter, 0.7f, Theme::meterPeak);
        level (v.outputMeter, 0.55f, Theme::meterRms);
        // The reduction bar covers the top fifth of the reduction meter, inset by 1 unit on the
        // left.
        const auto gr = R (Layout::meterPanelNormal.x + v.reductionMeter.x + 1,
                           Layout::meterPanelNormal.y + v.reductionMeter.y,
                           v.reductionMeter.w - 2.15f,
                           v.reductionMeter.h * 0.2f);
        g.setColour (Theme::reductionBar);
        g.fillRect (gr);
        // A gain-reduction trace.
        juce::Path trace;
        // 161 points from x = 110 to 750 layout units in steps of 4, swinging 20 units either side
        // of y = 67.
        for (int i = 0; i <= 640; i += 4)
        {
            const auto y = 37.0f + 30.0f + 20.0f * std::sin ((float) i * 0.03f);
            if (i == 0)
                trace.startNewSubPath ((110.0f + (float) i) * s, y * s);
            else
                trace.lineTo ((110.0f + (float) i) * s, y * s);
        }
        g.setColour (Theme::reductionBarHorizontal);
        g.strokePath (trace, juce::PathStrokeType (1.8f * s));
    }
    else
    {
        const auto& hz = Layout::meterHorizontal;
        // Horizontal meters: the back, then peak to 80 % of the width, then RMS to 65 %, both only
        // in the upper half less one scaled unit.
        for (const auto* m : {&hz.inputMeter, &hz.outputMeter})
        {
            const auto r = R (Layout::meterPanelCompact.x + m->x, Layout::meterPanelCompact.y + m->y, m->w, m->h);
            g.setColour (Theme::meterHorizontalBack);
            g.fillRect (r);
            g.setColour (juce::Colour (Palette::meterHorizontalPeak));
            g.fillRect (r.withWidth (r.getWidth() * 0.8f).withHeight (r.getHeight() * 0.5f - s));
            g.setColour (juce::Colour (Palette::meterHorizontalRms));
            g.fillRect (r.withWidth (r.getWidth() * 0.65f).withHeight (r.getHeight() * 0.5f - s));
        }
        // The compact reduction meter fills only its right-most 15 %.
        const auto r = R (Layout::meterPanelCompact.x + hz.reductionMeter.x,
                          Layout::meterPanelCompact.y + hz.reductionMeter.y,
                          hz.reductionMeter.w,
                          hz.reductionMeter.h);
        g.setColour (Theme::reductionBack);
        g.fillRect (r);
        g.setColour (Theme::reductionBarHorizontal);
        g.fillRect (r.withTrimmedLeft (r.getWidth() * 0.85f));
    }

    // Read-outs, as the meter panel draws them under the panel artwork.
    {
        // These are drawn before the panel artwork at the next stage, so the panel covers the text
        // except where the artwork is transparent.
        const auto& ml = compact ? Layout::meterHorizontal : Layout::meterVertical;
        const auto& mp = compact ? Layout::meterPanelCompact : Layout::meterPanelNormal;
        const auto font = compact ? Theme::fonts().caption : Theme::fonts().readout;
        g.setFont (font.withHeight (ml.readoutFontHeight * s));
        const auto text = [&] (const Layout::Rect& r, const char* t, juce::uint32 colour, juce::Justification j)
        {
            // Saving the state lets each call clip to the meter panel and then restore, so text
            // outside the panel is cut off without the clip lasting past the lambda.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (R (mp.x, mp.y, mp.w, mp.h).toNearestInt());
            g.setColour (juce::Colour (colour));
            g.drawText (t, R (mp.x + r.x, mp.y + r.y, r.w, r.h), j);
        };
        const auto vertical = !compact;
        const auto level = vertical ? Palette::readoutLevel : Palette::readoutLevelHorizontal;
        const auto reduction = vertical ? Palette::readoutReduction : Palette::readoutReductionHorizontal;
        text (ml.inputReadout,
              "-12.3",
              level,
              vertical ? juce::Justification::centredRight : juce::Justification::centred);
        text (ml.reductionReadoutNonZero, "-3.1", reduction, juce::Justification::centred);
        text (ml.outputReadout,
              "-8.0",
              level,
              vertical ? juce::Justification::centredLeft : juce::Justification::centred);
    }

    // The panel artwork goes over the meters and read-outs, framing them through its see-through
    // windows.
    g.drawImage (l.editor (compact ? ArtManifest::EditorPicture::panelStereoCompact
                                   : ArtManifest::EditorPicture::panelStereoNormal),
                 image.getBounds().toFloat(),
                 juce::RectanglePlacement::stretchToFit);
    // Compact gets a full-size overlay. Normal gets the scale overlay in a fixed rectangle, which
    // at s = 2 is 1610, 122, 44 by 531 pixels.
    if (compact)
        g.drawImage (l.editor (ArtManifest::compactOverlayForFloor (-30)),
                     image.getBounds().toFloat(),
                     juce::RectanglePlacement::stretchToFit);
    else
        g.drawImage (l.a (ArtManifest::meterScaleOverlayForFloor (-30)),
                     {805 * s, 61 * s, 42 * s * 0.5f + 2, 530 * s * 0.5f + 1},
                     juce::RectanglePlacement::stretchToFit);

    // Top bar, with the preset name as the preset bar draws it.
    g.setColour (juce::Colour (Palette::presetNameText));
    // 13.3 layout units, 26.6 pixels at this scale.
    g.setFont (Theme::fonts().title.withHeight (13.3f * s));
    g.drawText ("A:Fact Default",
                R (Layout::presetNameLabel.x,
                   Layout::presetNameLabel.y - 0.45f,
                   Layout::presetNameLabel.w,
                   Layout::presetNameLabel.h),
                juce::Justification::centred);
    // Top-bar pictures sit at y = 2 except the update badge at 5. Only their x comes from the
    // layout.
    put (g, l.b (PictureB::undoRedoBoth), Layout::undoRedoImage.x, 2);
    put (g, l.b (PictureB::step), Layout::stepImage.x, 2);
    put (g, l.b (PictureB::slotA), Layout::slotImage.x, 2);
    put (g, l.b (PictureB::copySave), Layout::copySaveImage.x, 2);
    put (g, l.b (PictureB::updateBadge), Layout::updateBadge.x, 5);
    put (g, l.b (PictureB::menu), Layout::menuImage.x, 2);

    // Knob row.
    const PictureB::Name strips[8] = {PictureB::thresholdStrip,
                                      PictureB::ratioStrip,
                                      PictureB::attackStrip,
                                      PictureB::releaseStrip,
                                      PictureB::punchStrip,
                                      PictureB::grooveStrip,
                                      PictureB::imagerStrip,
                                      PictureB::outputStrip};
    // Knob positions 0 to 1, mapped onto the 137-frame strips as frame (int) (v × 136). For
    // example 0.75 gives frame 102 and 0.0 gives frame 0.
    const float values[8] = {0.75f, 0.3f, 0.2f, 0.45f, 0.0f, 0.6f, 0.35f, 0.55f};
    for (int i = 0; i < 8; ++i)
    {
        const auto& k = Layout::mainRowKnobs[(size_t) i];
        putFrame (g,
                  l.b (strips[i]),
                  137,
                  (int) (values[i] * 136.0f),
                  k.stereo.x + k.image.x,
                  k.stereo.y - shift + k.image.y);
    }
    // The three mix knobs use 91-frame strips at fixed frames 40, 70 and 90. They are placed by
    // fixed offsets from their layout positions rather than by an image rectangle.
    putFrame (g,
              l.b (PictureB::preampMixStrip),
              91,
              40,
              Layout::mainRowKnobs[8].stereo.x + 1,
              Layout::mainRowKnobs[8].stereo.y - shift + 31);
    putFrame (g,
              l.b (PictureB::glueMixStrip),
              91,
              70,
              Layout::mainRowKnobs[9].stereo.x + 0.5f + 4,
              Layout::mainRowKnobs[9].stereo.y - shift + 30);
    putFrame (g,
              l.b (PictureB::masterMixStrip),
              91,
              90,
              Layout::masterMixKnob.stereo.x + 0.5f + 23,
              Layout::masterMixKnob.stereo.y - shift + 1);
    // Threshold's value read-out, shown.
    put (g,
         l.b (PictureB::thresholdValue),
         Layout::mainRowKnobs[0].stereo.x - 2,
         Layout::mainRowKnobs[0].stereo.y - shift + 64);

    // Side-chain column.
    if (!compact)
    {
        putFrame (g, l.b (PictureB::inputStrip), 91, 45, Layout::inputKnobNormal.x, Layout::inputKnobNormal.y);
        putFrame (g, l.b (PictureB::scFilterStrip), 91, 10, Layout::scFilterKnobNormal.x, Layout::scFilterKnobNormal.y);
        put (g, l.b (PictureB::scInternalOn), Layout::internalSourceNormal.x, Layout::internalSourceNormal.y);
        put (g, l.b (PictureB::scExternalOff), Layout::externalSourceNormal.x, Layout::externalSourceNormal.y);
        put (g, l.b (PictureB::scListenOff), Layout::scListenNormal.x, Layout::scListenNormal.y);
    }
    else
    {
        putFrame (g, l.b (PictureB::inputStrip), 91, 45, Layout::inputKnobCompact.x, Layout::inputKnobCompact.y);
        putFrame (
            g, l.b (PictureB::scFilterStrip), 91, 10, Layout::scFilterKnobCompact.x, Layout::scFilterKnobCompact.y);
        put (g, l.b (PictureB::compactScInternalOn), Layout::internalSourceCompact.x, Layout::internalSourceCompact.y);
        put (g, l.b (PictureB::compactScExternalOff), Layout::externalSourceCompact.x, Layout::externalSourceCompact.y);
        put (g, l.b (PictureB::compactScListenOff), Layout::scListenCompact.x, Layout::scListenCompact.y);
        put (g, l.b (PictureB::layoutNormal), Layout::meterLayoutButtonCompact.x, Layout::meterLayoutButtonCompact.y);
    }

    // Slider row.
    const float sliderValues[5] = {0.0f, 0.25f, 0.5f, 0.9f, 0.1f};
    // Example: value 0.5 with a travel of 100 puts the thumb at x0 + 50. The fill then runs from
    // x0 + 10 with a width of 52, 4 units high. The fill is drawn first so the thumb covers its
    // end.
    for (size_t i = 0; i < 5; ++i)
    {
        const auto& sk = Layout::sliderKnobs[i];
        const auto x0 = sk.bounds.x, y0 = sk.bounds.y - shift + 22.0f;
        const auto thumbX = x0 + sk.travel * sliderValues[i];
        // Each slider's thumb is followed by its fill.
        const auto thumb = PictureB::lookaheadThumb + 2 * (int) i;
        auto fill = l.b (thumb + 1);
        g.drawImage (fill, R (x0 + 10.0f, y0 + 9.5f, thumbX - x0 + 2.0f, 4.0f), juce::RectanglePlacement::stretchToFit);
        put (g, l.b (thumb), thumbX, y0);
    }

    // Switches and lamps.
    // Auto Gain and MS Mode on, Feedback, Stereo Link and Oversampling off.
    const PictureB::Name switchShown[5] = {PictureB::autoGainOn,
                                           PictureB::feedbackOff,
                                           PictureB::msModeOn,
                                           PictureB::stereoLinkOff,
                                           PictureB::oversamplingOff};
    // switchShown must follow the order of Layout::switches. Lamps are added only for index 0 and
    // the MS Mode switch, the two shown on.
    for (size_t i = 0; i < 5; ++i)
    {
        const auto& sw = Layout::switches[i];
        if (i == 0 || i == Layout::msModeSwitch)
            put (g, l.b (PictureB::lampSwitch), sw.lampStereo.x, sw.lampStereo.y - shift);
        put (g, l.b (switchShown[i]), sw.stereo.x, sw.stereo.y - shift);
    }
    // Auto attack and auto release are placed separately from the five-switch loop, and only the
    // attack lamp is lit.
    const auto& autoAttack = Layout::switches[Layout::autoAttackSwitch];
    const auto& autoRelease = Layout::switches[Layout::autoReleaseSwitch];
    put (g, l.b (PictureB::lampAutoAttack), autoAttack.lampStereo.x, autoAttack.lampStereo.y - shift);
    put (g, l.b (PictureB::autoAttackOn), autoAttack.stereo.x, autoAttack.stereo.y - shift);
    put (g, l.b (PictureB::autoReleaseOff), autoRelease.stereo.x, autoRelease.stereo.y - shift);
    put (g, l.b (PictureB::bypassOff), Layout::bypassSwitch.x, Layout::bypassSwitch.y - shift);

    // Mode buttons.
    const PictureA::Name modes[4] = {PictureA::modeCompModern,
                                     PictureA::modeDriveHarmonic,
                                     PictureA::modeAnalogRichBuffer,
                                     PictureA::modeGlueStudioConsole};
    // Uses four preset mode pictures, one per mode button, placed along the shared modeButtonY
    // row.
    for (int i = 0; i < 4; ++i)
        put (g, l.a (modes[i]), Layout::modeButtonX[(size_t) i], Layout::modeButtonY - shift);

    // Only called with the normal layout, so these positions take no shift.
    if (graphOptions)
    {
        put (g, l.b (PictureB::graphOptions), Layout::graphOptionsNormal.x, Layout::graphOptionsNormal.y);
        put (g, l.b (PictureB::layoutCompact), Layout::meterLayoutButtonNormal.x, Layout::meterLayoutButtonNormal.y);
        put (g, l.b (PictureB::graphPanel), Layout::graphPanel.x, Layout::graphPanel.y);
        const float angles[4] = {1.0f, 0.5f, 0.0f, -1.2f};
        for (int i = 0; i < 4; ++i)
        {
            const auto knob = l.a (PictureA::optionKnob);
            const auto p = Layout::graphKnobs[(size_t) i];
            const auto area = R (p.x, p.y, 48.0f, 48.0f);
            // Scales the knob picture to 48 layout units, rotates it by angles[i] radians about
            // the centre of that square, then moves it to the square's corner. Doing the
            // translation last keeps the pivot at the knob's own centre.
            g.drawImageTransformed (knob,
                                    juce::AffineTransform::scale (area.getWidth() / (float) knob.getWidth())
                                        .rotated (angles[i], area.getWidth() * 0.5f, area.getHeight() * 0.5f)
                                        .translated (area.getX(), area.getY()));
        }
        put (g, l.b (PictureB::graphReset), Layout::graphResetButton.x, Layout::graphResetButton.y);
    }

    // selector indexes the four-entry arrays below and Layout::selectors, so it must be 0 to 3.
    // run uses 0 and 2.
    if (selector >= 0)
    {
        // An open mode selector: the dim panel, its picture, the choice buttons and its mode button.
        const auto& sel = Layout::selectors[(size_t) selector];
        const PictureA::Name firstChoice[4] = {PictureA::choiceCompModern,
                                               PictureA::choiceDriveHarmonic,
                                               PictureA::choiceAnalogBypass,
                                               PictureA::choiceGlueStudioConsole};
        const PictureA::Name modeImages[4] = {PictureA::modeCompModern,
                                              PictureA::modeDriveHarmonic,
                                              PictureA::modeAnalogBypass,
                                              PictureA::modeGlueStudioConsole};
        // The second choice shows its hover picture, one run of choices further.
        const auto hoverRun = PictureA::choiceHoverCompModern - PictureA::choiceCompModern;
        g.setColour (juce::Colour (Palette::backdrop));
        // Dims a 250-unit-high band from y = 342 across the full width, behind the choices.
        g.fillRect (R (0, 342 - shift, 870, 250));
        for (int k = 0; k < sel.modes; ++k)
            put (g,
                 l.a (firstChoice[selector] + k + (k == 1 ? hoverRun : 0)),
                 sel.open[(size_t) k].x,
                 sel.open[(size_t) k].y - shift);
        // Assumes the popup pictures follow popupComp in the same order as the selectors.
        put (g, l.a (PictureA::popupComp + selector), sel.panelImageX, Layout::selectorPanelImageY - shift);
        put (g, l.a (modeImages[selector]), Layout::modeButtonX[(size_t) selector], Layout::modeButtonY - shift);
    }

    juce::PNGImageFormat png;
    // FileOutputStream appends to an existing file, so the old preview is deleted first. Without
    // this the new PNG would be written after the old bytes.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    png.writeImageToStream (image, stream);
    // Crops are made only for the plain normal and compact views.
    if (graphOptions || selector >= 0)
        return;

    // Two parts at 100 %: the left half of the knob rows and the meters.
    const auto crop = [&] (juce::Rectangle<int> r, const juce::String& suffix)
    {
        const auto file = out.getSiblingFile (out.getFileNameWithoutExtension() + suffix + ".png");
        file.deleteFile();
        juce::FileOutputStream cropStream (file);
        juce::PNGImageFormat().writeImageToStream (image.getClippedImage (r.getIntersection (image.getBounds())),
                                                   cropStream);
    };
    // Knob rows start at (280 − shift) × 2 pixels and take 900×620 of them.
    crop ({0, (int) ((280 - shift) * s), 900, 620}, "-knobs");
    // The meters crop is 640 pixels wide from x = 1100, 400 high in compact layout and 1180 in
    // normal.
    crop ({1100, 0, 640, (int) (compact ? 400 : 1180)}, "-meters");
}

// A grid of pictures on the backdrop colour, each at its pixel size (strips: a few frames).
void contactSheet (const Loader& l,
                   const juce::File& out,
                   const std::vector<const ArtManifest::Entry*>& entries,
                   int columns)
{
    std::vector<juce::Image> tiles;
    for (const auto* e : entries)
    {
        auto im = l.get (*e);
        if (e->frames > 1)
        {
            // Frames 0, a quarter, half, three quarters and last side by side.
            const auto fh = e->frameHeight();
            juce::Image row (juce::Image::ARGB, e->width * 5, fh, true, juce::SoftwareImageType());
            juce::Graphics g (row);
            for (int k = 0; k < 5; ++k)
            {
                // Integer spacing of five frames across the strip. For 137 frames this gives 0,
                // 34, 68, 102 and 136.
                const auto f = (e->frames - 1) * k / 4;
                g.drawImageAt (im.getClippedImage ({0, f * fh, e->width, fh}), k * e->width, 0);
            }
            im = row;
        }
        tiles.push_back (im);
    }
    // Every cell takes the size of the largest tile plus 12 pixels, and each tile sits 6 pixels in
    // from its cell's corner.
    int cellW = 0, cellH = 0;
    for (auto& t : tiles)
        cellW = juce::jmax (cellW, t.getWidth()), cellH = juce::jmax (cellH, t.getHeight());
    cellW += 12, cellH += 12;
    // Rounds up, so 10 tiles in 6 columns give 2 rows.
    const int rows = ((int) tiles.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::ARGB, cellW * columns, cellH * rows, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (Theme::panel);
    for (size_t i = 0; i < tiles.size(); ++i)
        g.drawImageAt (tiles[i], (int) (i % (size_t) columns) * cellW + 6, (int) (i / (size_t) columns) * cellH + 6);
    juce::PNGImageFormat png;
    out.deleteFile();
    juce::FileOutputStream stream (out);
    png.writeImageToStream (sheet, stream);
}
} // namespace

// Writes five editor views and eight contact sheets into outFolder. Load and write failures are
// not checked, so this always returns 0.
int run (const juce::File& artFolder, const juce::File& outFolder)
{
    outFolder.createDirectory();
    const Loader l{artFolder};
    composeEditor (l, outFolder.getChildFile ("editor-normal.png"), false);
    composeEditor (l, outFolder.getChildFile ("editor-compact.png"), true);
    composeEditor (l, outFolder.getChildFile ("editor-graph-options.png"), false, true);
    composeEditor (l, outFolder.getChildFile ("editor-comp-selector.png"), false, false, 0);
    composeEditor (l, outFolder.getChildFile ("editor-analog-selector.png"), false, false, 2);

    // Collects entries from and to inclusive. Each sheet therefore depends on the manifest listing
    // its pictures in one unbroken run between the two names.
    const auto range = [] (const auto& bank, int from, int to)
    {
        std::vector<const ArtManifest::Entry*> v;
        for (int i = from; i <= to; ++i)
            v.push_back (&bank[(size_t) i]);
        return v;
    };
    const auto& b = ArtManifest::imageBank2;
    const auto& a = ArtManifest::imageBank;
    contactSheet (
        l, outFolder.getChildFile ("strips.png"), range (b, PictureB::thresholdStrip, PictureB::scFilterStrip), 2);
    contactSheet (
        l, outFolder.getChildFile ("topbar.png"), range (b, PictureB::undoRedoNone, PictureB::updateBadge), 6);
    contactSheet (
        l, outFolder.getChildFile ("switches.png"), range (b, PictureB::graphOptions, PictureB::lampSwitch), 6);
    contactSheet (l, outFolder.getChildFile ("values.png"), range (b, PictureB::graphReset, PictureB::noiseFill), 6);
    contactSheet (
        l, outFolder.getChildFile ("dialogs.png"), range (a, PictureA::saveDialog, PictureA::lockOversamplingOff), 4);
    contactSheet (
        l, outFolder.getChildFile ("options.png"), range (a, PictureA::meterScaleFloor10, PictureA::resetPressed), 8);
    contactSheet (l, outFolder.getChildFile ("modes.png"), range (a, PictureA::modeCompModern, PictureA::popupGlue), 8);
    contactSheet (l,
                  outFolder.getChildFile ("choices.png"),
                  range (a, PictureA::choiceCompModern, PictureA::choiceSmallGlueDeepBass),
                  10);
    std::printf ("Previews written to %s\n", outFolder.getFullPathName().toRawUTF8());
    return 0;
}
} // namespace Preview
