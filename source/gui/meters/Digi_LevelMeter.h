#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class KQ_Plugin_Template;

// A stereo level meter: per channel a peak bar, a peak-hold marker and an RMS bar over it.
// Orientation 1 draws upright bars (left channel in the left half); any other value draws
// horizontal bars on a background (left channel in the top half). The owner writes the levels
// and repaints.
class Digi_LevelMeter : public juce::Component
{
public:
    explicit Digi_LevelMeter (KQ_Plugin_Template& processor);

    void setOrientation (int orientation);
    void setRange (float curveExponent, float floorDb);
    void setPeakLevels (double left, double right);
    void setHoldLevels (double left, double right);
    void setRmsLevels (double left, double right);

    // Width and height of the region the owner repaints, for the current orientation.
    juce::Point<double> getRepaintLimit() const noexcept;
    // The part of the meter whose pixels the next paint changes; empty when it would draw what
    // it drew last time.
    juce::Rectangle<int> getChangedArea() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    // The rectangles a paint fills, in drawing order: the background (horizontal only), the
    // peak bars, the peak-hold markers and the RMS bars, left then right; empty ones are not
    // drawn.
    using Rects = std::array<juce::Rectangle<float>, 7>;
    Rects drawnRects() const;
    juce::Rectangle<int> changedSincePainted (const Rects& now) const;
    double position (double level) const noexcept;

    double verticalLimitW = 20.0, verticalLimitH = 300.0, horizontalLimitW = 730.0, horizontalLimitH = 20.0;
    KQ_Plugin_Template& processor;
    float curveExponent = 0.0f;
    float floorDb = -60.0f;
    float inverseRange = 0.5f;
    double peakLeft = 0.0, peakRight = 0.0;
    double holdLeft = 0.0, holdRight = 0.0;
    double rmsLeft = 0.0, rmsRight = 0.0;
    double width = 0.0, height = 0.0, halfWidth = 0.0, halfHeight = 0.0;
    double leftGap = 0.0, rightGap = 0.0, unit = 0.0, markerHeight = 0.0, markerWidth = 0.0;
    int orientation = 1;
    std::array<juce::Colour, 7> colours;
    Rects paintedRects;
    bool painted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Digi_LevelMeter)
};
