#include "GR_Graph_Master.h"

#include "CompCurve.h"
#include "GainReduction_Curve.h"
#include "core/PluginProcessor.h"
#include "core/UserSettings.h"
#include "gui/layers/LargePictures.h"
#include "gui/layout/LayoutTable.h"

namespace
{
constexpr int tickMs = 15;
}

GR_Graph_Master::GR_Graph_Master (KQ_Plugin_Template& p)
    : processor (p)
{
    setName ("GR_Graph_Master");
    setInterceptsMouseClicks (false, false);

    const double floor = UserOptions::get().Option_Meter_Scale;
    historyView = std::make_unique<GainReduction_Curve> (processor);
    historyView->setRange (curveExponent, floor, 2.0);
    addAndMakeVisible (*historyView);
    curveView = std::make_unique<CompCurve> (processor);
    addAndMakeVisible (*curveView);
    curveView->topDb = topDb;
    curveView->floorDb = floor;
    curveView->exponent = curveExponent;
    curveView->inverseRange = 1.0 / (topDb - floor);

    startTimer (tickMs);
}

GR_Graph_Master::~GR_Graph_Master() { stopTimer(); }

void GR_Graph_Master::pause()
{
    stopTimer();
    curveView->stopTimer();
}

void GR_Graph_Master::resume()
{
    curveView->showCurrentSettings();
    startTimer (tickMs);
}

void GR_Graph_Master::layoutViews()
{
    const float s = processor.currentUiScale;
    const auto& r = Layout::historyInGraph;
    historyView->setDrawWidth (Layout::historyDrawWidth);
    historyView->setBounds ((int) (r.x * s), (int) (r.y * s), (int) (r.w * s), (int) (r.h * s));
    curveView->setBounds (getLocalBounds());
}

juce::Rectangle<int> GR_Graph_Master::getHistoryBounds() const { return historyView->getBounds(); }

void GR_Graph_Master::setRange (double floor, double spacing)
{
    floorDb = floor;
    historyView->setRange (curveExponent, floor, spacing);
    curveView->floorDb = floor;
    curveView->topDb = topDb;
    curveView->exponent = curveExponent;
    curveView->inverseRange = 1.0 / (topDb - floor);
    curveView->updateFromParameters();
}

void GR_Graph_Master::setBackdrop (juce::Component* newBackdrop)
{
    backdrop = newBackdrop;
    graphBackdrop = historyBackdrop = historyCurve = {};
    ++backdropVersion;
    setOpaque (backdrop != nullptr);
    historyView->setSurroundings (backdrop != nullptr ? this : nullptr);
    placeCurve();
}

void GR_Graph_Master::paint (juce::Graphics& g)
{
    if (backdrop == nullptr)
        return;
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int w = juce::roundToInt ((float) getWidth() * scale);
    const int h = juce::roundToInt ((float) getHeight() * scale);
    const auto& image = backdropOf (graphBackdrop, getLocalBounds(), scale, w, h).image;
    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat());
}

bool GR_Graph_Master::LayerKey::operator== (const LayerKey& other) const
{
    return area == other.area && width == other.width && height == other.height && scale == other.scale &&
           look == other.look;
}

const GR_Graph_Master::KeptLayer&
GR_Graph_Master::keep (KeptLayer& layer, juce::Component& component, const LayerKey& key)
{
    if (key.width <= 0 || key.height <= 0 || key.area.isEmpty())
    {
        layer = {};
        return layer;
    }
    if (layer.image.isValid() && layer.key == key)
        return layer;

    // As a window paints it: physical pixels, the component's area at their origin.
    if (layer.image.getWidth() != key.width || layer.image.getHeight() != key.height)
        layer.image = juce::Image (juce::Image::ARGB, key.width, key.height, true, LargePictureType());
    else
        layer.image.clear (layer.image.getBounds());
    layer.key = key;
    juce::Graphics g (layer.image);
    g.addTransform (juce::AffineTransform::scale ((float) key.width / (float) key.area.getWidth(),
                                                  (float) key.height / (float) key.area.getHeight()));
    g.setOrigin (-key.area.getPosition());
    component.paintEntireComponent (g, true);
    layer.analyse();
    return layer;
}

const GR_Graph_Master::KeptLayer&
GR_Graph_Master::backdropOf (KeptLayer& layer, juce::Rectangle<int> areaInGraph, float scale, int w, int h)
{
    if (backdrop == nullptr)
    {
        layer = {};
        return layer;
    }
    const auto size = backdrop->getLocalBounds();
    return keep (layer,
                 *backdrop,
                 {backdrop->getLocalArea (this, areaInGraph),
                  w,
                  h,
                  scale,
                  {(double) backdropVersion, (double) size.getWidth(), (double) size.getHeight()}});
}

const LayerBlend::Layer& GR_Graph_Master::getBeneath (float scale, int w, int h)
{
    return backdropOf (historyBackdrop, historyView->getBounds(), scale, w, h);
}

// The curve as it would paint itself over the history; it looks at its change flags as its own
// paint would. While it moves it changes on every step of its own: it is painted straight over
// the history instead of into a picture first, by the history until the graph's next tick puts it
// on top.
const LayerBlend::Layer& GR_Graph_Master::getOver (float scale, int w, int h)
{
    curveView->pollChangeFlags();
    if (isCurveOverHistory() || curveView->isAnimating())
    {
        historyCurve = {};
        return historyCurve;
    }
    const auto& curve = curveView->getCurve();
    const auto placed = curve.getBounds();
    return keep (historyCurve,
                 *curveView,
                 {curveView->getLocalArea (this, historyView->getBounds()),
                  w,
                  h,
                  scale,
                  {(double) placed.getX(),
                   (double) placed.getY(),
                   (double) placed.getWidth(),
                   (double) placed.getHeight(),
                   curve.ratio,
                   curve.knee,
                   UserOptions::get().Graph_Bri_CompC,
                   (double) processor.currentUiScale}});
}

void GR_Graph_Master::paintOver (juce::Graphics& g)
{
    if (isCurveOverHistory())
        return; // it paints itself over the history
    juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (curveView->getPosition() - historyView->getPosition());
    curveView->paintEntireComponent (g, false);
}

bool GR_Graph_Master::isCurveOverHistory() const
{
    return getIndexOfChildComponent (curveView.get()) > getIndexOfChildComponent (historyView.get());
}

// Composed, a moving curve paints itself over the whole graph once per step, and a settled one is
// composed into the history, which then lies over it. The order changes here, between paints.
void GR_Graph_Master::placeCurve()
{
    const bool curveOnTop = backdrop == nullptr || curveView->isAnimating();
    if (curveOnTop != isCurveOverHistory())
        (curveOnTop ? static_cast<juce::Component&> (*curveView) : *historyView).toFront (false);
}

void GR_Graph_Master::timerCallback()
{
    placeCurve();
    if (processor.metersFrozen)
        return;

    historyView->pushInputLevel (processor.meterBallistics[6]->getMaxLevel());
    historyView->pushOutputLevel (processor.meterBallistics[7]->getMaxLevel());
    historyView->pushGainReduction (processor.meterBallistics[7]->getMinGain());

    // A repaint of the history paints the curve over it, which looks at the curve's change flags;
    // a tick that repaints nothing has the curve look at them all the same.
    if (historyView->repaintChanges().isEmpty() && GainReduction_Curve::shownInEditor (*curveView))
        curveView->pollChangeFlags();
}
