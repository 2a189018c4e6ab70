/*
 * Draws the compressor's transfer curve in a Curve_Calc twice the size of the view and slides it
 * so the threshold sits where the parameters put it. CompCurve reads threshold, ratio and knee
 * from the processor's parameter cache into targets. A 20 ms timer moves the current values
 * halfway each tick, passes ratio and knee to the child and places it. Caching of the child is
 * turned off while it moves and back on once it settles. Curve_Calc rebuilds its geometry on every
 * paint in prepareBands, then strokes and fills it in paintBand.
 */
#include "CompCurve.h"

#include "core/PluginProcessor.h"
#include "core/UserSettings.h"
#include "gui/layers/BufferedPicture.h"

#include <algorithm>
#include <cmath>

Curve_Calc::Curve_Calc (KQ_Plugin_Template& p)
    : processor (p)
    , brightness ((float) UserOptions::get().Graph_Bri_CompC)
{
    updateColours();
}

Curve_Calc::~Curve_Calc() = default;

void Curve_Calc::updateColours()
{
    // With the default alphaScale 1.2 and brightness 1, the stroke alpha is 0.23 * 1.2 = 0.276.
    const float f = alphaScale * brightness;
    const juce::Colour grey (0xff808080);
    const juce::Colour lightGrey = juce::Colour (0xffd3d3d3).darker (0.4f);
    const juce::Colour darkGrey = grey.darker (0.4f);
    alphas = {0.23f * f, 0.08f * f, 0.16f * f, 0.22f * f, 0.14f * f};
    colours = {grey.withAlpha (alphas[0]),
               lightGrey.withAlpha (alphas[1]),
               grey.withAlpha (alphas[2]),
               darkGrey.withAlpha (alphas[3]),
               grey.withAlpha (alphas[4])};
}

void Curve_Calc::resized()
{
    const float s = processor.currentUiScale;
    curveWidth = (float) getWidth();
    curveHeight = (float) getHeight();
    // Dash lengths follow the UI scale: at s = 2 they are 8.014 and 7.254.
    dashLengths = {4.007f * s, 3.627f * s};
}

void Curve_Calc::buildPaths()
{
    const auto& p = controlPoints;
    const auto f = [] (juce::Point<double> q) { return q.toFloat(); };
    // The three quadratic segments meet at the midpoints of the control legs, so the joined curve
    // stays continuous and smooth at p1–p2 and p2–p3.
    const auto m1 = ((p[1] + p[2]) * 0.5).toFloat();
    const auto m2 = ((p[2] + p[3]) * 0.5).toFloat();
    const float w = curveWidth, h = curveHeight;

    for (auto& path : strokePaths)
        path.clear();
    strokePaths[0].startNewSubPath (f (p[0]));
    strokePaths[0].quadraticTo (f (p[1]), m1);
    strokePaths[1].startNewSubPath (m1);
    strokePaths[1].quadraticTo (f (p[2]), m2);
    strokePaths[2].startNewSubPath (m2);
    strokePaths[2].quadraticTo (f (p[3]), f (p[4]));

    // The region below the first segment, closed against the right edge at the height of m1.
    fillBelow.clear();
    fillBelow.startNewSubPath (startPoint);
    fillBelow.lineTo (m1);
    fillBelow.lineTo (w, m1.y);
    fillBelow.lineTo (w, h);
    fillBelow.closeSubPath();

    // The knee band: the middle segment closed against the right edge between the heights of m1
    // and m2.
    fillKnee.clear();
    fillKnee.startNewSubPath (m1);
    fillKnee.quadraticTo (f (p[2]), m2);
    fillKnee.lineTo (w, m2.y);
    fillKnee.lineTo (w, m1.y);
    fillKnee.closeSubPath();

    // The region between m2, the end point and the right edge at m2's height.
    fillAbove.clear();
    fillAbove.startNewSubPath (m2);
    fillAbove.lineTo (endPoint);
    fillAbove.lineTo (w, m2.y);
    fillAbove.lineTo (m2);
    fillAbove.closeSubPath();
}

void Curve_Calc::paint (juce::Graphics& g)
{
    prepareBands();
    paintBand (g);
}

void Curve_Calc::prepareBands()
{
    const double w = curveWidth, h = curveHeight, a = thresholdPosition, k = knee;
    const float s = processor.currentUiScale;
    strokeWidth = 1.5f * s;
    thresholdDashWidth = 1.95f * s;
    kneeDashWidth = 1.85f * s;

    startPoint = {0.0f, (float) h};
    // With thresholdPosition 0.5 the threshold point is the centre: a 400 x 300 child gives (200,
    // 150).
    thresholdPoint = {(float) (a * w), (float) ((1.0 - a) * h)};
    // Ratios at or below 0.0001 keep the previous slope, so 1 / ratio is never taken of zero or a
    // near-zero value.
    if (ratio != shownRatio && ratio > 0.0001)
    {
        shownRatio = ratio;
        slope = 1.0 / ratio;
    }
    const double by = thresholdPoint.y, bx = thresholdPoint.x;
    // At by = 150 and ratio 4, the slope is 0.25 and endY = 112.5, a rise of 37.5 pixels over the
    // right half.
    endY = by - slope * by;
    endPoint = {(float) w, (float) endY};

    // p1 and p3 sit at distances scaled by the knee around the threshold; at k = 0 both collapse
    // onto p2, giving a hard corner.
    controlPoints = {juce::Point<double> (0.0, h),
                     juce::Point<double> (bx - 0.45 * k * w, by + 0.45 * k * h),
                     juce::Point<double> (bx, by),
                     juce::Point<double> (bx + 0.5 * k * w, (1.0 - k) * by + k * endY),
                     juce::Point<double> (w, endY)};
    buildPaths();

    const double option = UserOptions::get().Graph_Bri_CompC;
    // Brightness is compared on every paint, and the colours are rebuilt only when the option has
    // changed.
    if ((double) brightness != option)
    {
        brightness = (float) option;
        updateColours();
    }
}

void Curve_Calc::paintBand (juce::Graphics& g) const
{
    const float w = curveWidth, h = curveHeight;
    g.setColour (colours[0]);
    // All three stroke segments share colour 0, butt-capped so the segments meet without overlap.
    const juce::PathStrokeType stroke (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::butt);
    for (const auto& path : strokePaths)
        g.strokePath (path, stroke);
    g.setColour (colours[1]);
    g.fillPath (fillBelow);
    g.setColour (colours[2]);
    g.fillPath (fillKnee);
    g.setColour (colours[1]);
    g.fillPath (fillAbove);
    g.setColour (colours[3]);
    // Dashed horizontal line through the threshold height, then a vertical one through its x.
    g.drawDashedLine ({0.0f, thresholdPoint.y, w, thresholdPoint.y}, dashLengths.data(), 2, thresholdDashWidth);
    g.setColour (colours[4]);
    g.drawDashedLine ({thresholdPoint.x, 0.0f, thresholdPoint.x, h}, dashLengths.data(), 2, kneeDashWidth);
}

//==============================================================================
CompCurve::CompCurve (KQ_Plugin_Template& p)
    : processor (p)
{
    setName ("CompCurve");
    // The curve never takes mouse clicks, nor does its child.
    setInterceptsMouseClicks (false, false);
    staticCurve = std::make_unique<Curve_Calc> (processor);
    staticCurve->setInterceptsMouseClicks (false, false);
    // Settled from the start: drawn once, then shown from its image until the first change.
    BufferedPicture::setBuffered (*staticCurve, true);
    addAndMakeVisible (*staticCurve);
}

CompCurve::~CompCurve() { stopTimer(); }

void CompCurve::updateFromParameters()
{
    const auto threshold = (float) processor.parameterCache.threshold.load (std::memory_order_relaxed);
    // t places the threshold in floor..top: at floor -60, top 0 and threshold -15, t = 0.75; it is
    // clamped to 0.0001..0.999.
    float t = (threshold - (float) floorDb) * (float) inverseRange;
    t = std::min (t, 0.999f);
    t = std::max (t, 0.0001f);
    const double W = getWidth(), H = getHeight();
    // For W = 400, H = 300 and t = 0.75, the offset is (-100, -225); the child's centre then lands
    // at (300, 75), on the view's diagonal.
    targetX = (double) t * W - W;
    targetY = -((double) t * H);
    targetRatio = processor.parameterCache.ratio.load (std::memory_order_relaxed);
    // The knee parameter is scaled by 0.005: a knee of 10 gives 0.05.
    targetKnee = processor.parameterCache.knee.load (std::memory_order_relaxed) * 0.02 * 0.25;
}

void CompCurve::placeCurve (double x, double y)
{
    // The child is twice the view's size, so its centre (the threshold) can reach any point of the
    // view.
    staticCurve->setBounds ((int) x, (int) y, (int) (2.0 * getWidth()), (int) (2.0 * getHeight()));
}

void CompCurve::resized() { jumpToTargets(); }

void CompCurve::jumpToTargets()
{
    updateFromParameters();
    staticCurve->ratio = targetRatio;
    staticCurve->knee = targetKnee;
    currentX = targetX;
    currentY = targetY;
    currentRatio = targetRatio;
    currentKnee = targetKnee;
    placeCurve (targetX, targetY);
}

void CompCurve::showCurrentSettings()
{
    stopTimer();
    jumpToTargets();
    // Clearing both change flags keeps the next poll from restarting the easing just stopped.
    processor.curveCheck1 = false;
    processor.curveCheck2 = false;
    BufferedPicture::setBuffered (*staticCurve, true);
    staticCurve->repaint();
}

// Paint draws nothing itself; the child does the drawing, and this only checks the change flags.
void CompCurve::paint (juce::Graphics&) { pollChangeFlags(); }

void CompCurve::pollChangeFlags()
{
    if (processor.curveCheck1 || processor.curveCheck2)
    {
        updateFromParameters();
        // The timer starts once per movement, and caching is turned off so each step redraws the
        // child.
        if (!isTimerRunning())
        {
            startTimer (20);
            BufferedPicture::setBuffered (*staticCurve, false);
        }
    }

    if (processor.curveUpdateRequested)
    {
        // The three curve-dirty flags are cleared together whenever an update is requested.
        processor.thresholdCurveDirty = false;
        processor.ratioCurveDirty = false;
        processor.kneeCurveDirty = false;
        processor.curveUpdateRequested = false;
    }
}

void CompCurve::timerCallback()
{
    // Halving each tick closes a 100-pixel gap to 0.39 after eight ticks, about 160 ms at 20 ms
    // each.
    currentX += (targetX - currentX) * 0.5;
    currentY += (targetY - currentY) * 0.5;
    currentRatio += (targetRatio - currentRatio) * 0.5;
    currentKnee += (targetKnee - currentKnee) * 0.5;

    staticCurve->ratio = currentRatio;
    staticCurve->knee = currentKnee;
    placeCurve (currentX, currentY);

    // While the meters are frozen, the flags stay raised and the targets are left unchanged.
    if (!processor.metersFrozen && (processor.curveCheck1 || processor.curveCheck2))
    {
        updateFromParameters();
        processor.curveCheck1 = false;
        processor.curveCheck2 = false;
    }

    // Settled only once the curve has reached the targets this tick may just have refreshed, so
    // a change taken here is still drawn before the child is cached.
    const bool settled = std::abs (currentX - targetX) < 0.5 && std::abs (currentY - targetY) < 0.5 &&
                         std::abs (currentRatio - targetRatio) < 0.01 && std::abs (currentKnee - targetKnee) < 0.01;
    if (settled)
    {
        BufferedPicture::setBuffered (*staticCurve, true);
        stopTimer();
    }
}
