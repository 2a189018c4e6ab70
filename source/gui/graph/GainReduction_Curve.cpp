#include "GainReduction_Curve.h"

#include "core/PluginProcessor.h"
#include "core/UserSettings.h"
#include "gui/layers/LargePictures.h"
#include "gui/layers/LayerBlend.h"
#include "gui/layers/WindowPixels.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// How many equal newest entries a ring may count; far more than a picture ever shows.
constexpr juce::int64 longestRun = (juce::int64) 1 << 40;
} // namespace

GainReduction_Curve::GainReduction_Curve (KQ_Plugin_Template& p)
    : processor (p)
{
    setName ("GainReduction_Curve");
    setVisible (true);
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    inputHistory.fill (2000.0f);
    outputHistory.fill (2000.0f);
    reductionHistory.fill (0.0f);
    inputIndex = outputIndex = reductionIndex = 0;

    const auto options = UserOptions::get();
    baseColours[4] = baseColours[4].withHue ((float) options.Graph_Color_Back);
    updateColours();
    baseColours[2] = baseColours[2].withHue ((float) options.Graph_Color_GR);
    updateColours();
    brightness = (float) options.Graph_Bri_Wave;
    updateColours();
}

GainReduction_Curve::~GainReduction_Curve() = default;

void GainReduction_Curve::setRange (double newExponent, double floor, double newSpacing)
{
    const double s = processor.currentUiScale;
    exponent = newExponent;
    floorDb = floor;
    spacing = newSpacing;
    inverseRange = (float) (1.0 / (0.0 - floor));
    lineScale = (float) std::max (s, 1.0);
    pointStep = (float) ((double) lineScale * spacing);
    yOffset = (float) s;
    pointCount = (float) (int) ((double) drawWidth / lineFactor);
    reductionOffset = (float) (s * 0.0);
    inputLineWidth = (float) (1.2 * s);
    outputLineWidth = (float) (1.4 * s);
    reductionLineWidth = (float) (1.8 * s);
    gradientHeight = (float) (200.0 * s);
    invalidatePicture();
}

void GainReduction_Curve::setDrawWidth (double width)
{
    drawWidth = (float) width;
    invalidatePicture();
}

double GainReduction_Curve::levelToY (double level) const
{
    const auto v = (float) level;
    float db = v > 0.0f ? std::fmax (20.0f * std::log10 (v), -100.0f) : -100.0f; // NaN fails v > 0
    db = std::fmin (db, 0.0f);
    const auto floor = (float) floorDb;
    float t = (std::fmax (db, floor) - floor) * inverseRange;
    if ((float) exponent != 1.0f)
        t = std::pow (t, (float) exponent);
    const auto h = (float) getHeight();
    return h - h * t;
}

void GainReduction_Curve::push (std::array<float, ringSize>& ring, int& index, double level, size_t ringNumber)
{
    const float previous = ring[(size_t) index];
    if (--index < 0)
        index += ringSize;
    ring[(size_t) index] = (float) levelToY (level);

    auto& run = equalRuns[ringNumber];
    run = pushCounts[ringNumber] > 0 && ring[(size_t) index] == previous ? std::min (run + 1, longestRun) : 1;
    ++pushCounts[ringNumber];
}

void GainReduction_Curve::pushInputLevel (double level) { push (inputHistory, inputIndex, level, 0); }

void GainReduction_Curve::pushOutputLevel (double level) { push (outputHistory, outputIndex, level, 1); }

void GainReduction_Curve::pushGainReduction (double gain) { push (reductionHistory, reductionIndex, gain, 2); }

void GainReduction_Curve::setReductionHue (double hue)
{
    baseColours[2] = baseColours[2].withHue ((float) hue);
    updateColours();
}

void GainReduction_Curve::setBackHue (double hue)
{
    baseColours[4] = baseColours[4].withHue ((float) hue);
    updateColours();
}

void GainReduction_Curve::updateColours()
{
    static constexpr std::array<double, 5> alphaFactors{0.6, 0.4, 0.82, 0.3, 0.5};
    for (size_t i = 0; i < drawColours.size(); ++i)
        drawColours[i] = baseColours[i].withAlpha ((float) ((double) brightness * alphaFactors[i]));
    invalidatePicture();
}

bool GainReduction_Curve::shownInEditor (const juce::Component& component)
{
    // The window itself counts as shown: a host shows it, and a snapshot paints it hidden.
    for (auto* c = &component; c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    return true;
}

juce::Rectangle<int> GainReduction_Curve::drawnArea() const
{
    const float s = processor.currentUiScale;
    const int w = std::min (getWidth(), (int) (s * drawWidth));
    const int h = std::min (getHeight(), (int) (s * 281.0f));
    return w > 0 && h > 0 ? juce::Rectangle<int> (0, 0, w, h) : juce::Rectangle<int>();
}

//==============================================================================
// The picture scrolls in whole physical pixels. Sample number n (counted from the first push)
// lies at n x the step from the history's start; the view's left edge lies `pictureOffset`
// pixels from it, the nearest whole pixel to where the exact sample positions would put it.
double GainReduction_Curve::scrollTarget (juce::int64 count, float scale) const
{
    const double right = (double) (processor.currentUiScale * drawWidth);
    return ((double) count * (double) pointStep - right) * (double) scale;
}

float GainReduction_Curve::phaseAt (juce::int64 count, juce::int64 offset, float scale) const
{
    return (float) ((scrollTarget (count, scale) - (double) offset) / (double) scale);
}

float GainReduction_Curve::getPicturePhase() const
{
    return pictureValid ? phaseAt (pictureCounts[1], pictureOffset, pictureScale) : 0.0f;
}

juce::RectangleList<int> GainReduction_Curve::repaintChanges()
{
    if (!shownInEditor (*this))
        return {};
    const auto changed = catchUp();
    for (const auto& area : changed)
        repaint (area);
    return changed;
}

juce::RectangleList<int> GainReduction_Curve::catchUp()
{
    if (!pictureValid)
        return drawnArea();

    const auto ticks = pushCounts[1] - pictureCounts[1];
    for (size_t r = 0; r < pushCounts.size(); ++r)
        if (pushCounts[r] - pictureCounts[r] != ticks || ticks < 0)
        {
            // The rings did not move together: only a whole new picture is right.
            invalidatePicture();
            return drawnArea();
        }
    if (ticks == 0)
        return {};

    // The picture stands still while every shown sample, before and after these ticks, is one
    // and the same value.
    const auto needed = ticks + (juce::int64) pointCount;
    if (std::all_of (equalRuns.begin(), equalRuns.end(), [needed] (juce::int64 run) { return run >= needed; }))
        return {};

    if (auto changed = scrollPicture (ticks))
        return *changed;
    invalidatePicture();
    return drawnArea();
}

std::optional<juce::RectangleList<int>> GainReduction_Curve::scrollPicture (juce::int64 ticks)
{
    const float scale = pictureScale;
    const int w = picture.getWidth();
    const auto offset = (juce::int64) std::llround (scrollTarget (pushCounts[1], scale));
    const auto shift = offset - pictureOffset;
    if (shift < 0 || shift >= w)
        return std::nullopt;

    // What changed: the newest samples and the wave's right edge (before the shift it lay at
    // the picture's right edge), and at the left the oldest samples with the wave's left edge.
    // Half the widest line and two pixels of margin take in every pixel they touch.
    const float phase = phaseAt (pushCounts[1], offset, scale);
    const float right = processor.currentUiScale * drawWidth + phase;
    const auto x = [&] (juce::int64 i) { return (right - (float) i * pointStep) * scale; };
    const float margin = 0.5f * std::max ({inputLineWidth, outputLineWidth, reductionLineWidth}) * scale + 2.0f;
    const int count = (int) pointCount;
    const int rightFrom = (int) std::floor (std::min ((float) (w - shift), x (ticks)) - margin);
    const int leftTo = (int) std::ceil (std::max (0.0f, x (count - 1)) + margin);
    if (rightFrom <= leftTo)
        return std::nullopt;

    pictureOrigin = (int) ((pictureOrigin + shift) % w);
    pictureOffset = offset;
    pictureCounts = pushCounts;
    redrawColumns (0, leftTo, phase);
    redrawColumns (rightFrom, w, phase);

    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    return changedArea (rowRuns.scrolled (runView (pixels), (int) shift, leftTo, rightFrom));
}

// The picture's columns that the view's drawn area shows.
int GainReduction_Curve::drawnColumns() const
{
    const int columns = (int) std::ceil ((float) drawnArea().getWidth() * pictureScale);
    return std::clamp (columns, 0, picture.getWidth());
}

// The wave's right edge runs down the last columns, anti-aliased by the newest sample's place
// between pixels: they change on every tick and count as changed, outside the rows' runs.
static constexpr int newestEdgeColumns = 2;

RowRuns::View GainReduction_Curve::runView (const juce::Image::BitmapData& pixels) const
{
    return {pixels, pictureOrigin, std::max (0, drawnColumns() - newestEdgeColumns)};
}

// The rows' changed columns as a few rectangles in view coordinates. Neighbouring rows join in
// one band where that paints little more than apart: a window paints a few large areas faster
// than many small ones. A picture resampled onto the window reads its neighbours: each
// rectangle takes two pixels more around it.
juce::RectangleList<int> GainReduction_Curve::changedArea (const std::vector<RowRuns::Change>& changes) const
{
    constexpr int around = 2;
    constexpr int rectangleCost = 4096; // pixels a window could paint for the cost of one more area
    const auto area = drawnArea();
    juce::RectangleList<int> result;
    const auto add = [&] (juce::Rectangle<int> pixels)
    {
        result.add (
            (pixels.expanded (around).toFloat() / pictureScale).getSmallestIntegerContainer().getIntersection (area));
    };

    juce::Rectangle<int> band;
    juce::int64 ownPixels = 0; // of its rows' own changes
    const int h = (int) changes.size();
    for (int y = 0; y < h; ++y)
    {
        const auto change = changes[(size_t) y];
        if (change.isEmpty())
            continue;
        const juce::Rectangle<int> row (change.from, y, change.to - change.from, 1);
        if (!band.isEmpty())
        {
            const auto joined = band.getUnion (row);
            if ((juce::int64) joined.getWidth() * joined.getHeight() <= ownPixels + row.getWidth() + rectangleCost)
            {
                band = joined;
                ownPixels += row.getWidth();
                continue;
            }
            add (band);
        }
        band = row;
        ownPixels = row.getWidth();
    }
    if (!band.isEmpty())
        add (band);
    add ({drawnColumns() - newestEdgeColumns, 0, newestEdgeColumns, h});
    result.consolidate();
    return result;
}

void GainReduction_Curve::drawPicture (float scale)
{
    const int w = juce::roundToInt ((float) getWidth() * scale);
    const int h = juce::roundToInt ((float) getHeight() * scale);
    if (w <= 0 || h <= 0)
    {
        picture = {};
        pictureValid = false;
        return;
    }
    if (picture.getWidth() != w || picture.getHeight() != h)
        picture = juce::Image (juce::Image::ARGB, w, h, true, LargePictureType());

    pictureScale = scale;
    pictureOffset = (juce::int64) std::llround (scrollTarget (pushCounts[1], scale));
    pictureOrigin = 0;
    pictureCounts = pushCounts;
    pictureValid = true;
    ++pictureRedraws;
    redrawColumns (0, w, phaseAt (pictureCounts[1], pictureOffset, scale));
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    rowRuns.measure (runView (pixels));
}

void GainReduction_Curve::redrawColumns (int from, int to, float phase)
{
    const int w = picture.getWidth();
    const int h = picture.getHeight();
    from = std::max (from, 0);
    to = std::min (to, w);
    const int wrap = w - pictureOrigin; // the first view column kept in picture column 0

    // Columns a to b of the view, which lie side by side in the picture.
    const auto redraw = [&] (int a, int b)
    {
        const int pictureX = pictureOrigin + a - (a >= wrap ? w : 0);
        const juce::Rectangle<int> area (pictureX, 0, b - a, h);
        picture.clear (area);
        juce::Graphics g (picture);
        g.reduceClipRegion (area);
        g.setOrigin ({pictureX - a, 0});
        g.addTransform (juce::AffineTransform::scale (pictureScale));
        drawHistory (g, phase, (float) a / pictureScale, (float) b / pictureScale);
    };
    if (from < std::min (to, wrap))
        redraw (from, std::min (to, wrap));
    if (std::max (from, wrap) < to)
        redraw (std::max (from, wrap), to);
}

//==============================================================================
void GainReduction_Curve::drawHistory (juce::Graphics& g, float phase, float fromX, float toX)
{
    const float s = processor.currentUiScale;
    const float right = s * drawWidth + phase;
    const auto x = [&] (int i) { return right - (float) i * pointStep; };
    const int count = (int) pointCount;

    // The wave's outline from the bottom-right corner along the samples to the bottom-left one.
    // Columns fromX to toX need only the samples that reach them: the outline is closed down to
    // the bottom just outside them instead, which covers every pixel inside them as the whole
    // outline does (the parts left out lie wholly beside those columns).
    // Before the first range there is no step between samples: the whole outline is drawn.
    int first = 0, last = count - 1;
    if (pointStep > 0.0f && count > 0)
    {
        const float reach = pointStep + 2.0f;
        const auto sample = [count] (float n) { return (int) std::clamp (n, 0.0f, (float) (count - 1)); };
        first = sample (std::floor ((right - toX - reach) / pointStep) - 1.0f);
        last = std::max (first, sample (std::ceil ((right - fromX + reach) / pointStep) + 1.0f));
    }
    const auto bottom = (float) getHeight();
    wavePath.clear();
    wavePath.startNewSubPath (first == 0 ? (float) getWidth() : x (first), bottom);
    for (int i = first, index = (inputIndex + first) % ringSize; i <= last; ++i, index = (index + 1) % ringSize)
        wavePath.lineTo (x (i), inputHistory[(size_t) index] + yOffset);
    wavePath.lineTo (last == count - 1 ? 0.0f : x (last), bottom);
    wavePath.closeSubPath();
    g.setGradientFill (juce::ColourGradient (drawColours[3], 0.0f, 0.0f, drawColours[4], 0.0f, gradientHeight, false));
    g.fillPath (wavePath);

    // One segment of one trace; the three traces are drawn segment by segment, interleaved.
    // Segments that cannot reach the columns asked for draw nothing there and are skipped.
    const float margin = std::max ({inputLineWidth, outputLineWidth, reductionLineWidth}) + 2.0f;
    const auto segment = [&] (int i, juce::Colour colour, const auto& history, int start, float offset, float width)
    {
        const auto at = [start] (int n) { return (size_t) ((start + n) % ringSize); };
        g.setColour (colour);
        g.drawLine (x (i - 1), history[at (i - 1)] + offset, x (i), history[at (i)] + offset, width);
    };
    for (int i = 1; i < count; ++i)
    {
        if (x (i - 1) + margin < fromX || x (i) - margin > toX)
            continue;
        segment (i, drawColours[0], inputHistory, inputIndex, yOffset, inputLineWidth);
        segment (i, drawColours[1], outputHistory, outputIndex, yOffset, outputLineWidth);
        segment (i, drawColours[2], reductionHistory, reductionIndex, yOffset + reductionOffset, reductionLineWidth);
    }
}

void GainReduction_Curve::paint (juce::Graphics& g)
{
    const double option = UserOptions::get().Graph_Bri_Wave;
    if ((double) brightness != option)
    {
        brightness = (float) option;
        updateColours();
    }

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    auto changed = catchUp();
    const int w = juce::roundToInt ((float) getWidth() * scale);
    const int h = juce::roundToInt ((float) getHeight() * scale);
    if (!pictureValid || scale != pictureScale || picture.getWidth() != w || picture.getHeight() != h)
    {
        drawPicture (scale);
        changed = drawnArea();
    }
    // Ticks repaint what they change; a change found here (a new brightness, ticks while hidden)
    // may reach beyond what this paint shows.
    if (!g.getClipBounds().contains (changed.getBounds()))
        for (const auto& area : changed)
            repaint (area);
    if (!pictureValid)
        return;

    if (surroundings != nullptr)
    {
        paintComposed (g, scale, w, h);
        return;
    }

    // The ring's two runs of columns, side by side.
    juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    const int wrap = w - pictureOrigin;
    placePicture (g, picture, {pictureOrigin, 0, wrap, h}, 0, scale);
    if (pictureOrigin > 0)
        placePicture (g, picture, {0, 0, pictureOrigin, h}, wrap, scale);
}

void GainReduction_Curve::placePicture (
    juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> source, int viewX, float scale)
{
    const auto piece = source == image.getBounds() ? image : image.getClippedImage (source);
    if (scale == 1.0f)
        g.drawImageAt (piece, viewX, 0);
    else
        g.drawImageTransformed (piece,
                                juce::AffineTransform::translation ((float) viewX, 0.0f)
                                    .scaled ((float) getWidth() / (float) image.getWidth(),
                                             (float) getHeight() / (float) image.getHeight()));
}

void GainReduction_Curve::setSurroundings (Surroundings* newSurroundings)
{
    surroundings = newSurroundings;
    composed = {};
    setOpaque (surroundings != nullptr);
    repaint();
}

// Only the part of the view that this paint shows is composed again: straight into the window's
// pixels where its renderer offers them, otherwise into a picture that is then drawn.
void GainReduction_Curve::paintComposed (juce::Graphics& g, float scale, int w, int h)
{
    const auto& beneathLayer = surroundings->getBeneath (scale, w, h);
    const auto& beneath = beneathLayer.image;
    const bool beneathShared = !beneathLayer.shared.isEmpty() && beneathLayer.shared.firstPixel.size() == (size_t) h &&
                               beneath.getWidth() == w;
    const auto& overLayer = surroundings->getOver (scale, w, h);
    const auto& over = overLayer.image;
    const bool overKept = over.isValid() && overLayer.visible.size() == (size_t) h;
    if (beneath.getBounds() != picture.getBounds() || (overKept && over.getBounds() != picture.getBounds()))
    {
        jassertfalse; // the surroundings must match the picture; an opaque view still covers its area
        g.fillAll (juce::Colours::black);
        return;
    }

    {
        const juce::Image::BitmapData under (beneath, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData middle (picture, juce::Image::BitmapData::readOnly);
        const std::optional<juce::Image::BitmapData> top =
            overKept ? std::make_optional<juce::Image::BitmapData> (over, juce::Image::BitmapData::readOnly)
                     : std::nullopt;
        const int wrap = w - pictureOrigin; // view column `wrap` lies in picture column 0
        const auto at = [] (const juce::Image::BitmapData& d, int x, int y)
        { return reinterpret_cast<const juce::PixelARGB*> (d.getPixelPointer (x, y)); };
        // Columns x to x + count - 1 of row y, into `out`; the layer over them is read only where
        // it shows.
        const auto composeRun = [&] (auto* out, int x, int y, int count)
        {
            const auto shown = top ? overLayer.visible[(size_t) y] : juce::Range<int>();
            const auto run = [&] (int from, int to)
            {
                const int pictureX = pictureOrigin + from - (from >= wrap ? w : 0);
                const auto part = [&] (int a, int b, bool withOver)
                {
                    if (a >= b)
                        return;
                    LayerBlend::composeRow (beneathShared ? beneathLayer.shared.row (y) + a : at (under, a, y),
                                            at (middle, pictureX + a - from, y),
                                            withOver ? at (*top, a, y) : nullptr,
                                            out + a - x,
                                            b - a);
                };
                const int showFrom = std::clamp (shown.getStart(), from, to);
                const int showTo = std::clamp (shown.getEnd(), showFrom, to);
                part (from, showFrom, false);
                part (showFrom, showTo, true);
                part (showTo, to, false);
            };
            run (x, std::min (x + count, wrap));
            run (std::max (x, wrap), x + count);
        };

        const bool written = WindowPixels::writeRuns (
            g,
            getLocalBounds().toFloat(),
            w,
            h,
            [&] (const WindowPixels::Run& run)
            {
                if (run.format == juce::Image::ARGB)
                    composeRun (reinterpret_cast<juce::PixelARGB*> (run.pixels), run.x, run.y, run.count);
                else
                    composeRun (reinterpret_cast<juce::PixelRGB*> (run.pixels), run.x, run.y, run.count);
            });
        if (!written)
        {
            const auto area =
                (g.getClipBounds().toFloat() * scale).getSmallestIntegerContainer().getIntersection ({w, h});
            if (area.isEmpty())
                return;
            if (composed.getBounds() != picture.getBounds())
                composed = juce::Image (juce::Image::RGB, w, h, false, LargePictureType());
            const juce::Image::BitmapData out (composed, juce::Image::BitmapData::writeOnly);
            for (int y = area.getY(); y < area.getBottom(); ++y)
                composeRun (reinterpret_cast<juce::PixelRGB*> (out.getPixelPointer (area.getX(), y)),
                            area.getX(),
                            y,
                            area.getWidth());

            juce::Graphics::ScopedSaveState saved (g);
            g.setOpacity (1.0f);
            placePicture (g, composed, composed.getBounds(), 0, scale);
        }
    }
    if (!overKept)
        surroundings->paintOver (g);
}

void GainReduction_Curve::resized() { invalidatePicture(); }
