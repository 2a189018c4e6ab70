#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KQ_Plugin_Template;

// One bar for the larger gain reduction of the two channels, with a short decay so that a
// release shows at once and a deeper reduction one frame later. Orientation 1 hangs the bar
// from the top edge; any other value grows it from the right edge. The decay advances once per
// paint.
class Gain_Reduction_Meter : public juce::Component
{
public:
    Gain_Reduction_Meter (KQ_Plugin_Template& processor, int creationSampleRate);

    void setOrientation (int orientation);
    void setRange (float curveExponent, float floorDb, float release);
    void setGains (double left, double right);

    // Gains drawn by the last paint, in dB (floor -100).
    float getDisplayDbLeft() const noexcept { return displayDbLeft; }
    float getDisplayDbRight() const noexcept { return displayDbRight; }
    double getDecayCoefficient() const noexcept { return decayCoefficient; }
    juce::Point<double> getRepaintLimit() const noexcept;

    // Moves the held and decayed gains on by one frame, as every paint does first.
    void advanceFrame();
    // True when the next frame holds or decays other gains than this one.
    bool nextFrameChangesState() const;
    // The part of the meter whose pixels the next paint changes; empty when it would draw the
    // bar it drew last time.
    juce::Rectangle<int> getChangedArea() const;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Linear gain factors (1.0 = no reduction), written by the meter panel.
    double gainLeft = 1.0, gainRight = 1.0;

private:
    struct Frame
    {
        float heldLeft, heldRight, decayedLeft, decayedRight;
    };
    Frame nextFrame() const;
    // The bar for the held gains (the larger reduction of the two).
    juce::Rectangle<float> barFor (float heldLeft, float heldRight) const;
    // The pixels between the bar last painted and `bar`, within the repaint limits.
    juce::Rectangle<int> changedSincePainted (juce::Rectangle<float> bar) const;

    float displayDbLeft = 0.0f, displayDbRight = 0.0f;
    double verticalLimitW = 20.0, verticalLimitH = 300.0, horizontalLimitW = 730.0, horizontalLimitH = 20.0;
    KQ_Plugin_Template& processor;
    float heldGainLeft = 0.0f, heldGainRight = 0.0f;
    float decayedGainLeft = 0.0f, decayedGainRight = 0.0f;
    double decayCoefficient = 1.0;
    float curveExponent = 1.0f, floorDb = -60.0f, inverseRange = 0.5f;
    float release = 0.4f;
    double creationSampleRate;
    int orientation = 1;
    double width = 0.0, height = 0.0;
    juce::Colour verticalBarColour{0xFF008000}, horizontalBackColour{0xFF008000}, horizontalBarColour{0xFF008000};
    juce::Rectangle<float> paintedBar;
    bool painted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Gain_Reduction_Meter)
};
