#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <vector>

// A component drawn once into a picture and shown from it, as JUCE's buffered-to-image mode does,
// but kept in tiles: tiles without a visible pixel are dropped, and runs of tiles without a
// transparent pixel are kept without alpha, which draws as a plain copy instead of a blend. The
// window's pixels are the same: blending a transparent pixel changes nothing, and an opaque one
// replaces what lies beneath. A large picture with holes (the panel artwork over the graph and the
// meters) then costs only its visible parts on every repaint beneath it, and an opaque background
// costs a copy.
//
// A large picture is drawn on every core at once, in bands of rows, where its component allows that:
// JUCE's own ImageComponent (it draws nothing but its picture) and a BandedPainter without
// children. The pixels are the same as from one drawing.
//
// Where the picture's pixels do not map one to one onto the window's (a fractional scale that
// does not divide the size), it is kept and drawn whole, as JUCE does; or, for a component that
// was never buffered before, not kept at all: the component then paints itself as it always did.
// A component whose picture may be drawn in bands of rows on several threads at once (see
// BufferedPicture): prepareBands runs first, on the message thread; then paintBand draws the
// component for each band, from any thread, while nothing else changes the component. paintBand
// only reads what prepareBands left and draws, as the component's paint would.
class BandedPainter
{
public:
    virtual ~BandedPainter() = default;
    virtual void prepareBands() = 0;
    virtual void paintBand (juce::Graphics&) const = 0;
};

class BufferedPicture : public juce::CachedComponentImage
{
public:
    enum class WhenScaled
    {
        keepWhole,   // as JUCE's buffer: one picture, resampled onto the window
        paintDirect, // no picture: the component paints itself
    };

    BufferedPicture (juce::Component& owner, WhenScaled whenScaled);

    // Buffers the component with a BufferedPicture, or drops its buffer.
    static void setBuffered (juce::Component& component, bool buffered, WhenScaled whenScaled = WhenScaled::keepWhole);
    static bool isBuffered (const juce::Component& component);

    // Starts drawing, on helper threads, the picture that a buffer of `component` (a JUCE
    // ImageComponent; anything else is left alone) would draw at its present size and picture for
    // a window of this pixel scale, when it is large (a million pixels or more). The buffer's first
    // drawing takes it instead of drawing, when neither has changed meanwhile: a window's first
    // paint then does not wait for the drawing of its large pictures, which is done while the host
    // is still building the window.
    static void drawAhead (juce::Component& component, float pixelScale);

    void paint (juce::Graphics&) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    static constexpr int tileSize = 16;

    // The pieces kept, in the picture's own (physical) pixels.
    struct Piece
    {
        juce::Rectangle<int> area;
        juce::Image image; // RGB where every pixel is opaque, otherwise ARGB
    };
    const std::vector<Piece>& getPieces() const noexcept { return pieces; }

private:
    class Ahead;

    juce::Component& owner;
    WhenScaled whenScaled;
    std::vector<Piece> pieces;
    juce::Rectangle<int> pictureBounds; // the picture's size; empty until drawn
    float pictureScale = 0.0f;
    bool valid = false;

    // The runs of tiles of a picture with and without transparent pixels.
    struct Runs
    {
        juce::RectangleList<int> opaque, blended;
    };

    void draw (int w, int h, float scale, bool oneToOne);
    // Paints the component into the picture (cleared first unless `cleared`) and, where `measure`,
    // measures its tiles.
    Runs paintInto (const juce::Image& picture, float scale, bool cleared, bool measure);
    // Draws a picture in bands of rows on several threads, with `drawBand` on each band where it is
    // given (the picture is cleared first unless `cleared`), and, where `measure`, measures its tiles.
    // Once `stop` is set, the bands not yet begun are left out.
    static Runs drawInBands (const juce::Image& picture,
                             float scale,
                             bool cleared,
                             bool measure,
                             const std::function<void (juce::Graphics&)>& drawBand,
                             const std::atomic<bool>* stop = nullptr);
    // drawInBands with what a JUCE ImageComponent showing `shown` at `bounds` paints.
    static Runs drawPlainPicture (const juce::Image& picture,
                                  float scale,
                                  bool cleared,
                                  bool measure,
                                  const juce::Image& shown,
                                  juce::RectanglePlacement placement,
                                  juce::Rectangle<float> bounds,
                                  const std::atomic<bool>* stop = nullptr);
    // Copies of the picture's runs, as pieces (left unfilled once `stop` is set).
    static std::vector<Piece>
    piecesOf (const juce::Image& picture, const Runs& runs, const std::atomic<bool>* stop = nullptr);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BufferedPicture)
};
