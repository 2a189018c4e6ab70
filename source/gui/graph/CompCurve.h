#pragma once

#include "gui/layers/BufferedPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class KQ_Plugin_Template;

// Draws the compressor's static curve for a fixed geometry: the threshold point always lies at
// the centre of the component, which is twice the size of the visible view. The 1:1 line runs
// from the bottom-left corner through the centre.
class Curve_Calc : public juce::Component, public BandedPainter
{
public:
    explicit Curve_Calc (KQ_Plugin_Template& processor);
    ~Curve_Calc() override;

    void updateColours();
    void buildPaths();

    void paint (juce::Graphics&) override;
    void resized() override;
    // The paint in two halves: the geometry and colours of the current settings, then the drawing.
    void prepareBands() override;
    void paintBand (juce::Graphics&) const override;

    double ratio = 1.0;
    double shownRatio = 1.0;
    double knee = 1.0;

    double getEndY() const noexcept { return endY; }
    juce::Point<float> getThresholdPoint() const noexcept { return thresholdPoint; }
    const std::array<juce::Point<double>, 5>& getControlPoints() const noexcept { return controlPoints; }
    const std::array<juce::Colour, 5>& getColours() const noexcept { return colours; }

private:
    KQ_Plugin_Template& processor;
    float curveWidth = 0.0f, curveHeight = 0.0f;
    std::array<juce::Point<double>, 5> controlPoints{};
    std::array<juce::Path, 3> strokePaths;
    std::array<float, 5> alphas{};
    float brightness;
    std::array<juce::Colour, 5> colours;
    double thresholdPosition = 0.5;
    double slope = 1.0;
    double endY = 0.0;
    juce::Point<float> startPoint, thresholdPoint, endPoint;
    juce::Path fillBelow, fillKnee, fillAbove;
    std::array<float, 2> dashLengths{4.0f, 4.0f};
    float alphaScale = 1.2f;
    float strokeWidth = 1.5f, thresholdDashWidth = 1.95f, kneeDashWidth = 1.85f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Curve_Calc)
};

// The transfer-curve view over the gain-reduction history. Slides its Curve_Calc child so that
// the threshold point lands on the view's diagonal and eases position, ratio and knee towards new
// values, halving the distance every 20 ms; while it stands still the child is cached as an image.
class CompCurve : public juce::Component, public juce::Timer
{
public:
    explicit CompCurve (KQ_Plugin_Template& processor);
    ~CompCurve() override;

    // Takes the targets from the processor's threshold, ratio and knee.
    void updateFromParameters();
    // Starts the easing when a change flag is raised and clears the curve-dirty flags when asked;
    // every paint does this.
    void pollChangeFlags();
    // Shows the curve of the current settings at once, without easing towards them.
    void showCurrentSettings();

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    bool isAnimating() const noexcept { return isTimerRunning(); }
    Curve_Calc& getCurve() noexcept { return *staticCurve; }
    double getTargetX() const noexcept { return targetX; }
    double getTargetY() const noexcept { return targetY; }
    double getTargetRatio() const noexcept { return targetRatio; }
    double getTargetKnee() const noexcept { return targetKnee; }
    double getCurrentX() const noexcept { return currentX; }

    double topDb = 0.0;
    double floorDb = -60.0;
    double exponent = 1.0;
    double inverseRange = 1.0;

private:
    KQ_Plugin_Template& processor;
    std::unique_ptr<Curve_Calc> staticCurve;
    double currentX = 0.0, currentY = 0.0;
    double currentRatio = 1.0;
    double currentKnee = 0.0;
    double targetX = 0.0, targetY = 0.0;
    double targetRatio = 1.0;
    double targetKnee = 0.0;

    void placeCurve (double x, double y);
    // Current values = the parameters' targets, the curve placed there.
    void jumpToTargets();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompCurve)
};
