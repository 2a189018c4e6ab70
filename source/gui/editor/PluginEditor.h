#pragma once

#include "SizePresets.h"
#include "WindowWatch.h"
#include "gui/layers/WindowPixels.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

class KQ_Plugin_Template;
class BrowserComponent;
class UI_Panel;
class Meter_Master;
class GR_Graph_Master;

// The editor's look-and-feel: JUCE's fourth one, unchanged, inherited by every child that sets
// none of its own; a window of the editor's own paints through the renderer that lets the graph
// write its pixels straight into the window's.
class ResizeLookAndFeel : public WindowPixels::LookAndFeel
{
};

// The plug-in's editor window. It draws nothing itself: from bottom to top its children are
// the background picture, the gain-reduction graph, the meters, the background panel and the
// preset bar. Its paint cycle drives the sizing, the option changes and the settings file.
class KQ_Plugin_Template_Editor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit KQ_Plugin_Template_Editor (KQ_Plugin_Template& pluginProcessor);
    ~KQ_Plugin_Template_Editor() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void parentSizeChanged() override;
    void parentHierarchyChanged() override;

    // One line of the diagnostics overlay: its text, where it goes in base units (scaled by the
    // UI scale when drawn), how it is aligned and its font height in base units.
    struct DiagnosticsLine
    {
        juce::String text;
        juce::Rectangle<float> area;
        juce::Justification justification;
        float fontHeight;
    };

    // What the overlay prints, from the values it is given; the paint step adds the timing.
    struct DiagnosticsInput
    {
        struct Display
        {
            juce::Rectangle<int> totalArea, userArea;
            double dpi = 0.0, scale = 1.0;
            bool isMain = false;
        };
        std::vector<Display> displays;
        int bufferCheck = 0, hostKind = 0, pluginFormat = 0, cpuKind = 0, latencySamples = 0;
        float savedUiScale = 1.0f, currentUiScale = 1.0f;
        juce::Rectangle<int> monitorArea;
        juce::String sizePresetName;
        int displayHeight = 0, mainUserAreaHeight = 0;
        double mainScale = 1.0, mainDpi = 0.0;
        float contextPixelScale = 1.0f, hostScaleInverse = 1.0f;
        std::array<int, 4> widths{}, heights{};
        float minWidth = 0.0f, minHeight = 0.0f, maxWidth = 0.0f, maxHeight = 0.0f;
        double smoothedFrameRate = 0.0, ringFrameRate = 0.0;
        juce::String busDescription;
        int mainInChannels = 0, sideChainChannels = 0, mainOutChannels = 0;
        std::array<double, 12> bugCheck{};
        bool curveCheck1 = false, curveCheck2 = false;
    };

    // The display lines (first group) and the processor lines (second group) of the overlay.
    static std::vector<DiagnosticsLine> displayDiagnosticsLines (const DiagnosticsInput& in);
    static std::vector<DiagnosticsLine> processorDiagnosticsLines (const DiagnosticsInput& in);

private:
    friend struct EditorTestAccess;

    void timerCallback() override;
    void initialiseEditor();
    // The large pictures that the first paint would draw, drawn ahead on helper threads while the
    // host builds the window around the editor.
    void drawPicturesAhead();

    // While its window is hidden the editor sleeps: the meters and the graph stop their timers and
    // paint nothing. The first paint of the window shown again wakes them, with what is current.
    void sleep();
    void wake();

    // Sizing and scaling (EditorSizing.cpp).
    // The display holding the editor (the main one when none does, a 1920 x 1080 stand-in when
    // there is no display at all), with the current k and context scale.
    SizePresets::DisplayMetrics measureDisplay() const;
    // The scale brought inside the display's size-preset limits for a layout's base height.
    float scaleWithinDisplayLimits (float scale, float layoutHeight) const;
    void computePresetScale();
    void chooseSizePreset();
    // Returns whether the window's size is taken as the scale the user keeps: not when the host
    // gives a hidden window back a size of its own, nor for a size too small to draw at.
    bool refreshSizeLimits();
    void updateScaleOnPaint (juce::Graphics& g);
    void applyScale();
    void layoutChildren();
    // Applies the size limits; from inside resized without moving the window.
    void applySizeLimits();
    // In a VST3 host, takes the size of the host's view when it differs from the editor's.
    void followHostWindow();
    // Gives the graph's history and curve the meter floor of the options.
    void updateCurveRange();

    // Options and the settings file (EditorOptions.cpp).
    void applyOptionChanges();
    void saveUserSettings();

    // Background picture for the meter floor (normal layout).
    void chooseBackgroundImage();

    // Diagnostics overlay (EditorDiagnostics.cpp).
    void drawDebugOverlay (juce::Graphics& g);
    void drawDisplayDiagnostics (juce::Graphics& g);
    DiagnosticsInput gatherDiagnostics (juce::Graphics& g) const;
    void drawDiagnosticsLines (juce::Graphics& g, const std::vector<DiagnosticsLine>& lines);
    // Starts the update check once per process and polls its result.
    void updateCheckStep();

    // Members in this order: destruction runs in reverse.
    KQ_Plugin_Template& pluginProcessor;
    ResizeLookAndFeel resizeLookAndFeel;
    // The host window that holds the editor paints through the same renderer.
    WindowPixels::Link windowLink;
    std::unique_ptr<BrowserComponent> browser;

    bool settingsDirty = false;
    // The scale settled by the constructor still has to reach the settings file.
    bool scaleUnsaved = false;
    bool sizeResetDone = false;
    juce::String sizePresetName{"None"};
    int displayHeight = 100;
    int bottomMargin = 140;
    float hostScaleInverse = 1.0f;
    float contextScale = 1.0f;
    bool timerFired = false;
    bool contextScaleKnown = false;
    bool limitReached = false, limitsApplied = false;
    // refreshSizeLimits is running: the limit setter can resize, which comes back through resized.
    bool refreshingLimits = false;
    // The user is resizing the window (the corner resizer is held, or an option changes the
    // size): only then does a new size show the resize hint. Sizes a host sets do not.
    bool resizeByUser = false;
    // Sees every press in the editor and holds resizeByUser while the one on the corner resizer
    // lasts (JUCE makes a new resizer whenever the limits change).
    struct CornerGrip : juce::MouseListener
    {
        explicit CornerGrip (KQ_Plugin_Template_Editor& e)
            : editor (e)
        {
        }
        void mouseDown (const juce::MouseEvent& e) override
        {
            editor.resizeByUser = e.eventComponent != nullptr && e.eventComponent == editor.resizableCorner.get();
        }
        void mouseUp (const juce::MouseEvent&) override { editor.resizeByUser = false; }
        KQ_Plugin_Template_Editor& editor;
    };
    CornerGrip cornerGrip{*this};
    bool asleep = false;
    // What the last re-layout of a window wider than its display saw; it re-runs only on change.
    struct OversizeRun
    {
        juce::Rectangle<int> display, window;
        float scale = 0.0f;
        bool operator== (const OversizeRun& o) const
        {
            return display == o.display && window == o.window && scale == o.scale;
        }
    };
    OversizeRun lastOversizeRun;

    // Frame timing for the diagnostics overlay.
    double lastFrameTime = 0.0;
    double smoothedFrameRate = 0.0;
    std::array<double, 30> frameIntervals{};
    int frameIndex = 0;
    double lastPaintTime = 0.0;
    double ringFrameRate = 0.0;

    float baseWidth = 870.0f;
    float baseHeight = 590.0f;
    float normalHeight = 590.0f, compactHeight = 445.0f;
    float minWidth = 400.0f, minHeight = 300.0f, maxWidth = 3000.0f, maxHeight = 2000.0f;
    float minWidthFraction = 0.2f, maxWidthFraction = 0.9f;
    // The size presets' factors are in SizePresets.cpp.

    std::unique_ptr<juce::ImageComponent> editorBackground;
    std::unique_ptr<UI_Panel> panel;
    std::unique_ptr<Meter_Master> meters;
    std::unique_ptr<GR_Graph_Master> grGraph;
    WindowWatch windowWatch{*this, [this] { sleep(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQ_Plugin_Template_Editor)
};
