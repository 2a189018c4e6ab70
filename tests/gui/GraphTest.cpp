#include "gui/graph/CompCurve.h"
#include "gui/graph/GR_Graph_Master.h"
#include "gui/graph/GainReduction_Curve.h"
#include "gui/layers/WindowPixels.h"
#include "support/GuiTestSupport.h"
#include "support/PaddedRgbImage.h"
#include "support/SamePixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace GraphTests
{
namespace
{
double fromDb (double db) { return std::pow (10.0, db / 20.0); }

void paintInto (juce::Component& c, juce::Image& image)
{
    juce::Graphics g (image);
    c.paint (g);
}

class GraphTest : public ::testing::Test
{
protected:
    GraphTest() { UserOptions::set ({}); }

    // A curve view of 200 x 100 on a -30 dB axis, placed for the given threshold.
    std::unique_ptr<CompCurve> makeCurve (double thresholdDb, double ratio = 1.0, double knee = 0.0)
    {
        setParameters (thresholdDb, ratio, knee);
        auto curve = std::make_unique<CompCurve> (processor);
        curve->floorDb = -30.0;
        curve->inverseRange = 1.0 / 30.0;
        curve->setBounds (0, 0, 200, 100);
        return curve;
    }

    void setParameters (double thresholdDb, double ratio, double knee)
    {
        processor.parameterCache.threshold = thresholdDb;
        processor.parameterCache.ratio = ratio;
        processor.parameterCache.knee = knee;
    }

    static void paintCurveView (CompCurve& curve)
    {
        juce::Image image (juce::Image::ARGB, 1, 1, true);
        paintInto (curve, image);
    }

    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor fixture;
    KQ_Plugin_Template& processor = fixture.processor;
};

//==============================================================================
TEST_F (GraphTest, CurveAlphasFollowTheBrightnessOption)
{
    struct Case
    {
        double brightness;
        std::array<int, 5> alphas;
    };
    for (const auto& c : {Case{2.0, {141, 49, 98, 135, 86}}, Case{0.0, {0, 0, 0, 0, 0}}})
    {
        UserOptions::update ([&] (UserOptions::Values& v) { v.Graph_Bri_CompC = c.brightness; });
        Curve_Calc curve (processor);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ (curve.getColours()[i].getAlpha(), c.alphas[i]) << c.brightness << " entry " << i;
    }
    EXPECT_EQ (Curve_Calc (processor).getColours()[1].withAlpha ((juce::uint8) 255), juce::Colour (0xff969696));

    // A later change of the option shows at the next paint.
    Curve_Calc curve (processor);
    curve.setBounds (0, 0, 40, 20);
    UserOptions::update ([] (UserOptions::Values& v) { v.Graph_Bri_CompC = 2.0; });
    juce::Image image (juce::Image::ARGB, 40, 20, true);
    paintInto (curve, image);
    EXPECT_EQ (curve.getColours()[0].getAlpha(), 141);
}

TEST_F (GraphTest, ThresholdPointSitsOnTheDiagonalAndClamps)
{
    struct Case
    {
        double thresholdDb;
        double t;
    };
    for (const auto& c : {Case{-15.0, 0.5},
                          Case{-6.0, 0.8},
                          Case{0.0, 0.999},
                          Case{6.0, 0.999},
                          Case{-30.0, 0.0001},
                          Case{-45.0, 0.0001}})
    {
        auto curve = makeCurve (c.thresholdDb);
        EXPECT_NEAR (curve->getTargetX(), c.t * 200.0 - 200.0, 1e-4) << c.thresholdDb;
        EXPECT_NEAR (curve->getTargetY(), -c.t * 100.0, 1e-4) << c.thresholdDb;
    }
    // At -15 on the -30 axis the child's centre, the threshold point, is the view's centre.
    auto curve = makeCurve (-15.0);
    EXPECT_EQ (curve->getCurve().getBounds(), juce::Rectangle<int> (-100, -50, 400, 200));
    EXPECT_EQ (curve->getCurve().getBounds().getCentre(), curve->getLocalBounds().getCentre());
}

TEST_F (GraphTest, RatioSetsTheSlopeAboveTheThresholdAndKneeTheCorner)
{
    Curve_Calc curve (processor);
    curve.setBounds (0, 0, 400, 200);
    curve.knee = 0.0;
    juce::Image image (juce::Image::ARGB, 400, 200, true);
    const auto paintWith = [&] (double ratio)
    {
        curve.ratio = ratio;
        image.clear (image.getBounds());
        paintInto (curve, image);
        return curve.getEndY();
    };

    EXPECT_DOUBLE_EQ (paintWith (1.0), 0.0); // the straight diagonal to the top-right corner
    EXPECT_DOUBLE_EQ (paintWith (4.0), 100.0 - 100.0 / 4.0);
    // The area under the curve is shaded, above it nothing is drawn.
    EXPECT_GT (image.getPixelAt (390, 195).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0);
    EXPECT_DOUBLE_EQ (paintWith (0.0001), 75.0); // keeps the slope of ratio 4
    EXPECT_DOUBLE_EQ (paintWith (-2.0), 75.0);

    curve.knee = 0.5; // knee 100
    paintWith (4.0);
    const auto& p = curve.getControlPoints();
    const auto b = curve.getThresholdPoint();
    EXPECT_NEAR ((p[1].x + p[2].x) / 2.0, b.x - 0.1125 * 400.0, 1e-9);
    EXPECT_NEAR ((p[2].x + p[3].x) / 2.0, b.x + 0.125 * 400.0, 1e-9);

    auto view = makeCurve (-15.0, 4.0, 100.0);
    EXPECT_DOUBLE_EQ (view->getTargetKnee(), 0.5);
    EXPECT_DOUBLE_EQ (view->getTargetRatio(), 4.0);
}

TEST_F (GraphTest, CurveEasesByHalvesAndCachesTheChildOnceSettled)
{
    auto curve = makeCurve (-15.0);  // x -100
    setParameters (-12.0, 1.0, 0.0); // x -80: 20 px to go
    processor.curveCheck2 = true;
    paintCurveView (*curve);
    ASSERT_TRUE (curve->isAnimating());
    EXPECT_EQ (curve->getCurve().getCachedComponentImage(), nullptr);

    const double expected[] = {-90.0, -85.0, -82.5, -81.25, -80.625, -80.3125};
    for (size_t i = 0; i < std::size (expected); ++i)
    {
        curve->timerCallback();
        EXPECT_NEAR (curve->getCurrentX(), expected[i], 1e-4) << i;
        EXPECT_EQ (curve->isAnimating(), i + 1 < std::size (expected)) << i;
    }
    EXPECT_FALSE (processor.curveCheck2);
    EXPECT_NE (curve->getCurve().getCachedComponentImage(), nullptr);
    EXPECT_EQ (curve->getCurve().getX(), -80);
}

TEST_F (GraphTest, CurveKeepsTheChangeFlagsWhileTheMetersAreFrozen)
{
    auto curve = makeCurve (-15.0);
    setParameters (-12.0, 1.0, 0.0);
    processor.curveCheck1 = true;
    paintCurveView (*curve);
    processor.metersFrozen = true;
    for (int i = 0; i < 3; ++i)
        curve->timerCallback();
    EXPECT_NEAR (curve->getCurrentX(), -82.5, 1e-4);
    EXPECT_TRUE (processor.curveCheck1);
    processor.metersFrozen = false;
    curve->timerCallback();
    EXPECT_FALSE (processor.curveCheck1);
}

TEST_F (GraphTest, ChangeArrivingAsTheCurveSettlesIsStillDrawn)
{
    auto curve = makeCurve (-15.0);
    setParameters (-12.0, 1.0, 0.0);
    processor.curveCheck2 = true;
    paintCurveView (*curve);
    for (int i = 0; i < 5; ++i) // 0.625 px from -80: the next tick would settle there
        curve->timerCallback();

    setParameters (-6.0, 4.0, 0.0); // x -40
    processor.curveCheck2 = true;
    for (int i = 0; i < 40 && curve->isAnimating(); ++i)
        curve->timerCallback();
    EXPECT_FALSE (curve->isAnimating());
    EXPECT_NEAR (curve->getCurrentX(), -40.0, 0.5);
    EXPECT_EQ (curve->getCurve().getX(), -40);
    EXPECT_NEAR (curve->getCurve().ratio, 4.0, 0.01);
}

TEST_F (GraphTest, CurvePaintClearsTheCurveDirtyFlagsWhenAsked)
{
    auto curve = makeCurve (-15.0);
    processor.thresholdCurveDirty = true;
    processor.kneeCurveDirty = true;
    paintCurveView (*curve);
    EXPECT_TRUE (processor.thresholdCurveDirty);
    processor.curveUpdateRequested = true;
    paintCurveView (*curve);
    EXPECT_FALSE (processor.thresholdCurveDirty || processor.ratioCurveDirty || processor.kneeCurveDirty ||
                  processor.curveUpdateRequested);
}

TEST_F (GraphTest, CurveTimerRunsUntilSettled)
{
    auto curve = makeCurve (-15.0);
    setParameters (-3.0, 1.0, 0.0);
    processor.curveCheck2 = true;
    paintCurveView (*curve);
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !curve->isAnimating(); }));
    EXPECT_EQ (curve->getCurve().getX(), -20);
}

//==============================================================================
TEST_F (GraphTest, PointCountFollowsTheDrawWidth)
{
    GR_Graph_Master graph (processor);
    EXPECT_FLOAT_EQ (graph.getHistoryView().getPointCount(), 525.0f);
    graph.setBounds (0, 0, 655, 282);
    graph.layoutViews();
    graph.setRange (-30.0, 1.2);
    EXPECT_FLOAT_EQ (graph.getHistoryView().getPointCount(), 533.0f);
}

TEST_F (GraphTest, LevelsMapOntoTheViewHeight)
{
    GainReduction_Curve view (processor);
    view.setBounds (0, 0, 640, 100);
    view.setRange (1.0, -30.0, 1.2);
    struct Case
    {
        double level;
        double y;
    };
    for (const auto& c : {Case{0.0, 100.0},
                          Case{-0.5, 100.0},
                          Case{std::numeric_limits<double>::quiet_NaN(), 100.0},
                          Case{fromDb (-40.0), 100.0},
                          Case{1.0, 0.0},
                          Case{3.0, 0.0},
                          Case{fromDb (-15.0), 50.0},
                          Case{fromDb (-6.0), 20.0}})
        EXPECT_NEAR (view.levelToY (c.level), c.y, 1e-3) << c.level;

    // A push goes one place back, wrapping from 0 to the ring's end.
    view.pushInputLevel (fromDb (-15.0));
    EXPECT_EQ (view.getInputIndex(), 535);
    EXPECT_NEAR (view.getInputHistory()[535], 50.0f, 1e-3);
    view.pushGainReduction (1.0);
    EXPECT_EQ (view.getReductionHistory()[535], 0.0f); // no reduction: the top, drawn at yOffset
}

TEST_F (GraphTest, RangeScalesTheLinesAndKeepsTheMinimumStep)
{
    struct Case
    {
        float scale;
        std::array<float, 3> widths;
        float gradient, step, yOffset;
    };
    for (const auto& c : {Case{2.0f, {2.4f, 2.8f, 3.6f}, 400.0f, 2.4f, 2.0f},
                          Case{1.0f, {1.2f, 1.4f, 1.8f}, 200.0f, 1.2f, 1.0f},
                          Case{0.5f, {0.6f, 0.7f, 0.9f}, 100.0f, 1.2f, 0.5f}})
    {
        processor.currentUiScale = c.scale;
        GainReduction_Curve view (processor);
        view.setRange (1.0, -30.0, 1.2);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ (view.getLineWidths()[i], c.widths[i]) << c.scale;
        EXPECT_FLOAT_EQ (view.getGradientHeight(), c.gradient) << c.scale;
        EXPECT_FLOAT_EQ (view.getPointStep(), c.step) << c.scale;
        EXPECT_FLOAT_EQ (view.getYOffset(), c.yOffset) << c.scale;
    }
}

TEST_F (GraphTest, HistoryColoursFollowBrightnessAndHue)
{
    GainReduction_Curve view (processor);
    const auto& colours = view.getDrawColours();
    EXPECT_EQ (colours[0].getAlpha(), 153);
    EXPECT_EQ (colours[1].getAlpha(), 102);
    EXPECT_EQ (colours[2].getAlpha(), 209);
    EXPECT_NEAR (colours[2].getHue(), 0.88f, 0.01f);

    view.setReductionHue (0.25);
    EXPECT_NEAR (colours[2].getHue(), 0.25f, 0.01f);
    EXPECT_EQ (colours[2].getAlpha(), 209);

    // The brightness option shows at the next paint.
    UserOptions::update ([] (UserOptions::Values& v) { v.Graph_Bri_Wave = 0.5; });
    view.setBounds (0, 0, 64, 28);
    juce::Image image (juce::Image::ARGB, 64, 28, true);
    paintInto (view, image);
    EXPECT_EQ (colours[0].getAlpha(), 76); // 0.3 x 255, rounded half to even
}

TEST_F (GraphTest, FrozenHistoryStandsStillAndResumesWithoutTheGap)
{
    GR_Graph_Master graph (processor);
    graph.setBounds (0, 0, 655, 282);
    graph.layoutViews();
    graph.setRange (-30.0, 1.2);
    auto& view = graph.getHistoryView();

    graph.timerCallback();
    EXPECT_EQ (view.getInputIndex(), 535);
    processor.metersFrozen = true;
    for (int i = 0; i < 10; ++i)
        graph.timerCallback();
    EXPECT_EQ (view.getInputIndex(), 535);
    processor.metersFrozen = false;
    graph.timerCallback();
    EXPECT_EQ (view.getInputIndex(), 534);
}

//==============================================================================
// One tick's three samples.
struct Levels
{
    double input, output, gain;
};
using Pattern = std::function<Levels (int tick)>;

Levels silence (int) { return {0.0, 0.0, 1.0}; }
Levels steady (int) { return {fromDb (-12.0), fromDb (-18.0), fromDb (-6.0)}; }
// A hit every 17 ticks that decays, the reduction following it.
Levels drum (int tick)
{
    const double sinceHit = (double) (tick % 17) / 17.0;
    const double input = 0.03 + 0.7 * std::exp (-sinceHit * 4.5);
    return {input, input * 0.6, 1.0 - 0.6 * std::exp (-sinceHit * 3.0)};
}

// A graph laid out as the editor lays it out, inside a parent (the editor's place), fed by hand.
struct HistoryUnderTest
{
    HistoryUnderTest (KQ_Plugin_Template& p, float uiScale, float pixelScale)
        : processor (p)
        , snapshotScale (pixelScale)
    {
        parent.addAndMakeVisible (graph);
        graph.stopTimer();
        layOut (uiScale);
    }

    void layOut (float uiScale)
    {
        processor.currentUiScale = uiScale;
        graph.setBounds (juce::Rectangle<float> (100.0f, 36.0f, 655.0f, 282.0f)
                             .transformedBy (juce::AffineTransform::scale (uiScale))
                             .toType<int>());
        graph.layoutViews();
        lineFactor = 1.2;
        graph.setRange (-30.0, 1.2);
    }

    // Ticks as the graph's timer does; every 25th tick the picture is compared with a full redraw.
    juce::RectangleList<int> ticks (int n, const Pattern& pattern)
    {
        juce::RectangleList<int> repainted;
        for (int i = 0; i < n; ++i, ++tickCount)
        {
            const auto levels = pattern (tickCount);
            view.pushInputLevel (levels.input);
            view.pushOutputLevel (levels.output);
            view.pushGainReduction (levels.gain);
            repainted = view.repaintChanges();
            if (tickCount % 25 == 0)
                compareWithFullRedraw();
        }
        return repainted;
    }

    // The largest difference of any channel between what the view shows and a full redraw of the
    // same history at the picture's phase.
    int compareWithFullRedraw()
    {
        const auto shown = view.createComponentSnapshot (view.getLocalBounds(), true, snapshotScale);
        juce::Image full (juce::Image::ARGB, shown.getWidth(), shown.getHeight(), true);
        {
            juce::Graphics g (full);
            g.addTransform (juce::AffineTransform::scale (snapshotScale));
            view.drawHistory (g, view.getPicturePhase(), -1.0e6f, 1.0e6f);
        }
        // Premultiplied, as drawn: a faint pixel's colour alone means little.
        const int largest = largestDifference (shown, full);
        worstDifference = std::max (worstDifference, largest);
        return largest;
    }

    KQ_Plugin_Template& processor;
    float snapshotScale;
    juce::Component parent;
    GR_Graph_Master graph{processor};
    GainReduction_Curve& view = graph.getHistoryView();
    int tickCount = 0;
    int worstDifference = 0;
};

// A pixel of a line's anti-aliased edge may differ by this much: the scrolled picture places
// the samples with the float rounding of the tick that drew them.
constexpr int edgeTolerance = 3;

TEST_F (GraphTest, ScrolledPictureMatchesAFullRedrawOfTheSameHistory)
{
    struct Case
    {
        const char* name;
        float uiScale, pixelScale;
        std::function<void (HistoryUnderTest&)> play;
        int wholeRedraws; // the first paint's, and one for each change that asks for it
    };
    const Case cases[] = {
        {"steady reduction", 1.0f, 1.0f, [] (HistoryUnderTest& h) { h.ticks (600, steady); }, 1},
        {"a burst at the default scale",
         1.0897f,
         1.0f,
         [] (HistoryUnderTest& h)
         {
             h.ticks (60, silence);
             h.ticks (90, drum);
             h.ticks (40, silence);
         },
         1},
        {"idle", 1.0f, 1.0f, [] (HistoryUnderTest& h) { h.ticks (700, silence); }, 1},
        {"range change",
         1.0f,
         1.0f,
         [] (HistoryUnderTest& h)
         {
             h.ticks (100, drum);
             h.graph.setRange (-50.0, 1.2);
             h.ticks (100, drum);
         },
         2},
        {"scale change",
         1.0f,
         1.0f,
         [] (HistoryUnderTest& h)
         {
             h.ticks (100, drum);
             h.layOut (2.0f);
             h.ticks (100, drum);
         },
         2},
        {"rings wrapping around", 1.5f, 1.0f, [] (HistoryUnderTest& h) { h.ticks (1500, drum); }, 1},
        {"hidden, then shown",
         1.0f,
         1.0f,
         [] (HistoryUnderTest& h)
         {
             h.ticks (100, drum);
             h.graph.setVisible (false);
             h.ticks (40, drum);
             h.graph.setVisible (true);
             h.compareWithFullRedraw();
             h.ticks (100, drum);
         },
         1},
        {"twice the pixels of the view", 1.0f, 2.0f, [] (HistoryUnderTest& h) { h.ticks (300, drum); }, 1},
    };
    for (const auto& c : cases)
    {
        HistoryUnderTest h (processor, c.uiScale, c.pixelScale);
        h.compareWithFullRedraw(); // the first paint draws the whole picture
        c.play (h);
        h.compareWithFullRedraw();
        EXPECT_LE (h.worstDifference, edgeTolerance) << c.name;
        EXPECT_EQ (h.view.getPictureRedraws(), c.wholeRedraws) << c.name;
        EXPECT_LE (std::abs (h.view.getPicturePhase()), 0.5f / c.pixelScale) << c.name;
    }
}

// A graph over a backdrop in a parent, as the editor holds it.
struct GraphOverBackdrop
{
    GraphOverBackdrop (KQ_Plugin_Template& processor, float uiScale)
        : graph (processor)
    {
        parent.setBounds (0, 0, (int) (900 * uiScale), (int) (400 * uiScale));
        backdrop.setBounds (parent.getLocalBounds());
        backdrop.setImage (picture (parent.getWidth(), parent.getHeight(), 0), juce::RectanglePlacement::stretchToFit);
        parent.addAndMakeVisible (backdrop);
        parent.addAndMakeVisible (graph);
        graph.stopTimer();
        graph.setBounds (juce::Rectangle<float> (100.0f, 36.0f, 655.0f, 282.0f)
                             .transformedBy (juce::AffineTransform::scale (uiScale))
                             .toType<int>());
        graph.layoutViews();
        graph.setRange (-30.0, 1.2);
    }

    // An opaque picture with detail in both directions; `flat`: with grid lines over colours that
    // change only across, as the editor's background has (its rows repeat).
    static juce::Image picture (int w, int h, int variant, bool flat = false)
    {
        juce::Image image (juce::Image::RGB, w, h, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixelAt (x,
                                  y,
                                  x % 37 == 0 || y % 23 == 0
                                      ? juce::Colour (0xff405060 + (juce::uint32) variant)
                                      : juce::Colour ((juce::uint8) (20 + (x * 3 + variant) % 40),
                                                      (juce::uint8) (flat ? 30 : 30 + y % 50),
                                                      (juce::uint8) (flat ? 40 + x % 60 : 40 + (x + y) % 60)));
        return image;
    }

    // Returns the areas the history repainted, in the parent's coordinates.
    juce::RectangleList<int> tick (const Levels& levels)
    {
        auto& view = graph.getHistoryView();
        view.pushInputLevel (levels.input);
        view.pushOutputLevel (levels.output);
        view.pushGainReduction (levels.gain);
        juce::RectangleList<int> repainted;
        for (const auto& area : view.repaintChanges())
            repainted.add (parent.getLocalArea (&view, area));
        return repainted;
    }

    juce::Image shown() { return parent.createComponentSnapshot (graph.getBounds(), true, 1.0f); }

    // What a window of the parent shows of the graph when it paints the graph's area through
    // the renderer that lets the history write straight into its pixels (a picture in `format`);
    // `runs` counts the runs written so.
    juce::Image shownInWindow (juce::Image::PixelFormat format, int& runs, bool padded = false)
    {
        auto window = padded ? GuiTest::PaddedRgbPixels::make (parent.getWidth(), parent.getHeight())
                             : juce::Image (format, parent.getWidth(), parent.getHeight(), true);
        WindowPixels::LookAndFeel look;
        const auto context = look.createGraphicsContext (window, {}, graph.getBounds());
        {
            juce::Graphics g (*context);
            parent.paintEntireComponent (g, false);
        }
        runs += static_cast<WindowPixels::Renderer&> (*context).getRunsWritten();
        return window.getClippedImage (graph.getBounds()).convertedToFormat (juce::Image::ARGB);
    }

    juce::Component parent;
    juce::ImageComponent backdrop;
    GR_Graph_Master graph;
};

// The graph that composes its layers itself shows what the same graph shows painted layer by
// layer over its backdrop: the window's pixels are the same.
TEST_F (GraphTest, ComposedGraphShowsTheLayersPaintedOneByOne)
{
    struct Case
    {
        const char* name;
        float uiScale;
        std::function<void (GraphOverBackdrop&)> change; // done to both halfway
        bool curveMoves;
        int tolerance;
        // The composed graph painted as the editor's window paints it, into a picture in this
        // format (otherwise into one of its own, drawn onto the window's; `padded`: RGB in four
        // bytes a pixel), over a backdrop whose rows repeat (or not).
        std::optional<juce::Image::PixelFormat> window = std::nullopt;
        bool flatBackdrop = false;
        bool padded = false;
    };
    const auto newBackdrop = [] (GraphOverBackdrop& side)
    {
        side.backdrop.setImage (GraphOverBackdrop::picture (side.parent.getWidth(), side.parent.getHeight(), 9));
        side.graph.backdropChanged();
    };
    const Case cases[] = {
        {"at scale 1", 1.0f, nullptr, false, 0},
        {"at the default scale", 1.0897f, nullptr, false, 0},
        {"at scale 2", 2.0f, nullptr, false, 0},
        {"after a new backdrop picture", 1.0f, newBackdrop, false, 0},
        // The moving curve is painted over the history straight into the window in both, but its
        // paths are clipped to the history in one and to the graph in the other: the software
        // renderer clamps a path's edges to the area it fills, which can shift the anti-aliasing
        // of the history's last column by a level or two.
        {"while the curve moves", 1.0f, nullptr, true, edgeTolerance},
        {"straight into an ARGB window", 1.0897f, nullptr, false, 0, juce::Image::ARGB},
        {"straight into an RGB window at scale 2", 2.0f, nullptr, false, 0, juce::Image::RGB},
        {"over repeating rows", 1.0f, newBackdrop, false, 0, juce::Image::ARGB, true},
        {"straight into an RGB window of four bytes a pixel", 1.0f, nullptr, false, 0, juce::Image::RGB, true, true},
        {"straight into a window while the curve moves", 1.0f, nullptr, true, edgeTolerance, juce::Image::ARGB},
    };
    for (const auto& c : cases)
    {
        setParameters (-18.0, 4.0, 6.0);
        GraphOverBackdrop composed (processor, c.uiScale), layered (processor, c.uiScale);
        if (c.flatBackdrop)
            for (auto* side : {&composed, &layered})
                side->backdrop.setImage (
                    GraphOverBackdrop::picture (side->parent.getWidth(), side->parent.getHeight(), 0, true));
        composed.graph.setBackdrop (&composed.backdrop);
        int runs = 0;
        ASSERT_TRUE (composed.graph.isOpaque());
        ASSERT_TRUE (composed.graph.getHistoryView().isOpaque());
        ASSERT_FALSE (layered.graph.isOpaque());

        int worst = 0;
        for (int i = 0; i < 200; ++i)
        {
            if (i == 100)
            {
                for (auto* side : {&composed, &layered})
                {
                    if (c.change != nullptr)
                        c.change (*side);
                    if (c.curveMoves)
                    {
                        processor.parameterCache.threshold = -9.0;
                        processor.curveCheck2 = true;
                        side->graph.getCurveView().pollChangeFlags();
                    }
                }
                ASSERT_EQ (composed.graph.getCurveView().isAnimating(), c.curveMoves) << c.name;
            }
            for (auto* side : {&composed, &layered})
            {
                side->tick (drum (i));
                if (i % 2 == 1)
                    side->graph.timerCallback(); // the graph's own tick as well, every other time
                if (side->graph.getCurveView().isAnimating())
                    side->graph.getCurveView().timerCallback();
            }
            // Composed, a moving curve is painted by the history until the graph's next tick puts
            // it on top.
            if (i == 100 || i == 101)
            {
                EXPECT_EQ (composed.graph.isCurveOverHistory(), c.curveMoves && i == 101) << c.name;
            }
            if (i % 20 == 0 || (i > 100 && i < 110))
            {
                worst = std::max (
                    worst,
                    largestDifference (c.window ? composed.shownInWindow (*c.window, runs, c.padded) : composed.shown(),
                                       layered.shown()));
            }
        }
        EXPECT_LE (worst, c.tolerance) << c.name;
        EXPECT_EQ (runs > 0, c.window.has_value()) << c.name;
        EXPECT_FALSE (composed.graph.getCurveView().isAnimating()) << c.name;
        EXPECT_FALSE (composed.graph.isCurveOverHistory()) << c.name;
        EXPECT_TRUE (layered.graph.isCurveOverHistory()) << c.name;
    }
}

// A window repaints only what the history says changed, and then shows what a whole new paint of
// the graph shows, pixel for pixel: at several scales of the layout and of the display, in either
// kind of window picture, while the traces move through rows and leave them again.
TEST_F (GraphTest, WindowRepaintedWhereTheHistoryChangedShowsTheWholeGraph)
{
    struct Case
    {
        const char* name;
        float uiScale, pixelScale;
        juce::Image::PixelFormat format;
    };
    const Case cases[] = {
        {"at scale 1", 1.0f, 1.0f, juce::Image::ARGB},
        {"at the default scale", 1.0897f, 1.0f, juce::Image::RGB},
        {"at scale 2", 2.0f, 1.0f, juce::Image::ARGB},
        {"on a display of 1.5 pixels a point", 1.0f, 1.5f, juce::Image::ARGB},
        {"on a display of 2 pixels a point", 1.0897f, 2.0f, juce::Image::RGB},
    };
    // Loud hits, a pause, a steady level, then quieter hits lower down.
    const auto levels = [] (int tick)
    {
        if (tick < 150)
            return drum (tick);
        if (tick < 210)
            return silence (tick);
        if (tick < 330)
            return steady (tick);
        const auto hit = drum (tick);
        return Levels{hit.input * 0.2, hit.output * 0.2, std::sqrt (hit.gain)};
    };
    for (const auto& c : cases)
    {
        setParameters (-18.0, 4.0, 6.0);
        GraphOverBackdrop side (processor, c.uiScale);
        side.graph.setBackdrop (&side.backdrop);
        ASSERT_FALSE (side.graph.getCurveView().isAnimating()) << c.name;

        WindowPixels::LookAndFeel look;
        const auto paintWindow = [&] (juce::Image& window, const juce::RectangleList<int>& areas)
        {
            juce::RectangleList<int> pixels;
            for (const auto& area : areas)
                pixels.add ((area.toFloat() * c.pixelScale).getSmallestIntegerContainer());
            const auto context = look.createGraphicsContext (window, {}, pixels);
            context->addTransform (juce::AffineTransform::scale (c.pixelScale));
            juce::Graphics g (*context);
            side.parent.paintEntireComponent (g, false);
        };
        const auto size = (side.parent.getLocalBounds().toFloat() * c.pixelScale).getSmallestIntegerContainer();
        juce::Image window (c.format, size.getWidth(), size.getHeight(), true);
        paintWindow (window, side.parent.getLocalBounds());

        const auto historyArea =
            side.parent.getLocalArea (&side.graph.getHistoryView(), side.graph.getHistoryView().getLocalBounds());
        double repainted = 0.0, ticked = 0.0;
        int worst = 0;
        for (int i = 0; i < 450; ++i)
        {
            const auto areas = side.tick (levels (i));
            EXPECT_TRUE (historyArea.contains (areas.getBounds())) << c.name;
            paintWindow (window, areas);
            if (i >= 20)
            {
                for (const auto& area : areas)
                    repainted += (double) area.getWidth() * area.getHeight();
                ticked += (double) historyArea.getWidth() * historyArea.getHeight();
            }
            if (i % 15 == 0)
            {
                juce::Image whole (c.format, size.getWidth(), size.getHeight(), true);
                paintWindow (whole, side.parent.getLocalBounds());
                worst = std::max (worst, largestDifference (window, whole));
            }
        }
        EXPECT_EQ (worst, 0) << c.name;
        EXPECT_FALSE (side.graph.getCurveView().isAnimating()) << c.name;
        // The rows the traces leave alone are not repainted.
        EXPECT_LT (repainted, 0.8 * ticked) << c.name;
        EXPECT_GT (repainted, 0.1 * ticked) << c.name;
    }
}

TEST_F (GraphTest, StillHistoryRepaintsNothingAndTheCurveStillFollowsAChange)
{
    HistoryUnderTest h (processor, 1.0f, 1.0f);
    h.compareWithFullRedraw();
    h.ticks (600, silence);
    EXPECT_TRUE (h.ticks (1, silence).isEmpty());

    // The first new samples change the newest columns, in the rows their lines and the wave reach:
    // the reduction's line at the top (-6 dB, row 57), the input's wave below -12 dB (row 113).
    // Elsewhere only the rows of the reduction's line along the top change (the joints of its
    // segments move with the samples).
    const auto first = h.ticks (1, steady);
    for (int row : {0, 30, 56, 115, 170, 280})
        EXPECT_TRUE (first.containsPoint ({639, row})) << row;
    EXPECT_FALSE (first.intersects (juce::Rectangle<int> (0, 12, 600, 269)));
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 640, 281).contains (first.getBounds()));
    h.ticks (600, steady);
    EXPECT_TRUE (h.ticks (1, steady).isEmpty());

    // A hidden graph does no work.
    h.graph.setVisible (false);
    EXPECT_TRUE (h.ticks (1, drum).isEmpty());
    h.graph.setVisible (true);

    // A still graph's timer repaints nothing, but a new threshold still sets the curve moving.
    for (int i = 0; i < 600; ++i)
        h.graph.timerCallback();
    auto& curve = h.graph.getCurveView();
    ASSERT_FALSE (curve.isAnimating());
    processor.parameterCache.threshold = -6.0;
    processor.curveCheck2 = true;
    h.graph.timerCallback();
    EXPECT_TRUE (curve.isAnimating());
}

TEST_F (GraphTest, HistoryTimerTicksEvery15Milliseconds)
{
    GR_Graph_Master graph (processor);
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return graph.getHistoryView().getInputIndex() <= 530; }));
}
} // namespace
} // namespace GraphTests
