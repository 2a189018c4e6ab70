#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class KQ_Plugin_Template;

// Horizontal distance between history samples per scaled pixel, shared by every graph in the
// process. Set by the editor before it gives the history its range.
inline double lineFactor = 1.2;

// The scrolling history of input level, output level and gain reduction. Each ring holds y
// coordinates already mapped to the view; the newest sample is drawn at the right edge.
class GainReduction_Curve : public juce::Component
{
public:
    static constexpr int ringSize = 536;

    explicit GainReduction_Curve (KQ_Plugin_Template& processor);
    ~GainReduction_Curve() override;

    void setRange (double exponent, double floorDb, double spacing);
    void setDrawWidth (double width);
    void pushInputLevel (double level);
    // Also repaints the drawn part of the view.
    void pushOutputLevel (double level);
    void pushGainReduction (double gain);
    double levelToY (double level) const;
    void setReductionHue (double hue);
    void setBackHue (double hue);
    void updateColours();

    void paint (juce::Graphics&) override;

    float getPointCount() const noexcept { return pointCount; }
    float getPointStep() const noexcept { return pointStep; }
    float getYOffset() const noexcept { return yOffset; }
    float getGradientHeight() const noexcept { return gradientHeight; }
    std::array<float, 3> getLineWidths() const noexcept
    {
        return {inputLineWidth, outputLineWidth, reductionLineWidth};
    }
    const std::array<juce::Colour, 5>& getDrawColours() const noexcept { return drawColours; }
    int getInputIndex() const noexcept { return inputIndex; }
    const std::array<float, ringSize>& getInputHistory() const noexcept { return inputHistory; }
    const std::array<float, ringSize>& getOutputHistory() const noexcept { return outputHistory; }
    const std::array<float, ringSize>& getReductionHistory() const noexcept { return reductionHistory; }

private:
    KQ_Plugin_Template& processor;
    float lineScale = 0.0f;
    float pointStep = 0.0f;
    float yOffset = 0.0f;
    float pointCount = 525.0f;
    std::array<float, ringSize> inputHistory{}, outputHistory{}, reductionHistory{};
    int inputIndex = 0, outputIndex = 0, reductionIndex = 0;
    juce::Path wavePath;
    double exponent = 1.0;
    double floorDb = -60.0;
    float inverseRange = 0.5f;
    double spacing = 1.5;
    std::array<juce::Colour, 5> baseColours{juce::Colour (0xff505050),
                                            juce::Colour (0xff7c7c7c),
                                            juce::Colour (0xffa2317c),
                                            juce::Colour (0x65051421),
                                            juce::Colour (0x00280505)};
    std::array<juce::Colour, 5> drawColours;
    float reductionOffset = 1.0f;
    float inputLineWidth = 1.0f, outputLineWidth = 1.0f, reductionLineWidth = 1.0f;
    float gradientHeight = 1.0f;
    float brightness = 1.0f;
    float drawWidth = 630.0f;

    void push (std::array<float, ringSize>& ring, int& index, double level);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainReduction_Curve)
};
