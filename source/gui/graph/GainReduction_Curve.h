#pragma once

#include "RowRuns.h"
#include "gui/layers/LayerBlend.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>
#include <vector>

class KQ_Plugin_Template;

// Horizontal distance between history samples per scaled pixel, shared by every graph in the
// process. Set by the editor before it gives the history its range.
inline double lineFactor = 1.2;

// The scrolling history of input level, output level and gain reduction. Each ring holds y
// coordinates already mapped to the view; the newest sample is drawn at the right edge.
//
// The drawing is kept as a picture that scrolls: a tick moves it by whole pixels and draws only
// the columns that changed (the newest samples at the right, the oldest at the left), and
// repaints only the rows that look different (a row all of one colour before and after, as above
// the traces or in the wave's flat fill, looks the same); a tick that would leave the picture as it
// is repaints nothing. The picture lies within half a pixel of the exact sample positions (its
// phase); a change of size, scale, range or colours draws it anew.
//
// Given what lies beneath it and over it (its Surroundings), the view is opaque and each paint
// lays the three layers into one picture, so a tick costs the window one copy of the view's
// area instead of a blend for every layer.
class GainReduction_Curve : public juce::Component
{
public:
    static constexpr int ringSize = 536;

    // The layers beneath the view (opaque) and over it (premultiplied, mostly transparent), each
    // as large as the view at the given physical scale: `width` x `height` pixels. An invalid
    // picture over it means that layer is better painted straight over the view (while it
    // moves): paintOver does that, in the view's coordinates.
    class Surroundings
    {
    public:
        virtual ~Surroundings() = default;
        virtual const LayerBlend::Layer& getBeneath (float scale, int width, int height) = 0;
        virtual const LayerBlend::Layer& getOver (float scale, int width, int height) = 0;
        virtual void paintOver (juce::Graphics&) = 0;
    };

    explicit GainReduction_Curve (KQ_Plugin_Template& processor);
    ~GainReduction_Curve() override;

    void setRange (double exponent, double floorDb, double spacing);
    void setDrawWidth (double width);
    void pushInputLevel (double level);
    void pushOutputLevel (double level);
    void pushGainReduction (double gain);
    // After a tick's three pushes: scrolls the picture, draws its new columns and repaints what
    // changed of the drawn part of the view; returns the areas repainted, empty when nothing
    // moved or the view is hidden (a hidden view does no work; its picture catches up when shown).
    juce::RectangleList<int> repaintChanges();
    // False when the component or one of its parents below the window is hidden.
    static bool shownInEditor (const juce::Component& component);
    double levelToY (double level) const;
    void setReductionHue (double hue);
    void setBackHue (double hue);
    void updateColours();

    // Draws the whole history in view coordinates, every sample shifted right by `phase` pixels;
    // segments of the lines that lie wholly outside fromX to toX are left out.
    void drawHistory (juce::Graphics& g, float phase, float fromX, float toX);

    // Null draws the history alone over whatever the window holds, as a transparent view.
    void setSurroundings (Surroundings*);

    void paint (juce::Graphics&) override;
    void resized() override;

    // The phase of the picture now shown, in view pixels: within half a physical pixel.
    float getPicturePhase() const;
    // How often the whole picture was drawn anew (not scrolled).
    int getPictureRedraws() const noexcept { return pictureRedraws; }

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

    // The picture of the history: physical pixels, a ring in x whose column `pictureOrigin`
    // shows the view's left edge. It shows the rings after `pictureCounts` pushes, scrolled to
    // `pictureOffset` (whole physical pixels since the first sample).
    juce::Image picture;
    float pictureScale = 0.0f;
    int pictureOrigin = 0;
    juce::int64 pictureOffset = 0;
    std::array<juce::int64, 3> pictureCounts{};
    bool pictureValid = false;
    int pictureRedraws = 0;
    RowRuns rowRuns; // of the picture's drawn columns
    Surroundings* surroundings = nullptr;
    juce::Image composed; // the three layers, opaque
    // Pushes into each ring (input, output, reduction), and how many of each ring's newest
    // entries are equal.
    std::array<juce::int64, 3> pushCounts{};
    std::array<juce::int64, 3> equalRuns{};

    void push (std::array<float, ringSize>& ring, int& index, double level, size_t ringNumber);
    juce::Rectangle<int> drawnArea() const;
    double scrollTarget (juce::int64 count, float scale) const;
    float phaseAt (juce::int64 count, juce::int64 offset, float scale) const;
    void invalidatePicture() noexcept { pictureValid = false; }
    // Brings the picture up to the rings; returns the part of the view that now looks different.
    juce::RectangleList<int> catchUp();
    std::optional<juce::RectangleList<int>> scrollPicture (juce::int64 ticks);
    int drawnColumns() const;
    RowRuns::View runView (const juce::Image::BitmapData&) const;
    juce::RectangleList<int> changedArea (const std::vector<RowRuns::Change>&) const;
    void drawPicture (float scale);
    void redrawColumns (int from, int to, float phase);
    void paintComposed (juce::Graphics&, float scale, int w, int h);
    void placePicture (juce::Graphics&, const juce::Image&, juce::Rectangle<int> source, int viewX, float scale);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainReduction_Curve)
};
