#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class KQ_Plugin_Template;
class BrowserComponent;
class UI_Panel;
class Meter_Master;
class GR_Graph_Master;

// The editor's look-and-feel: JUCE's fourth one, unchanged, inherited by every child that sets
// none of its own.
class ResizeLookAndFeel : public juce::LookAndFeel_V4
{
};

// The plug-in's editor window. It draws nothing itself: from bottom to top its children are
// the background picture, the gain-reduction graph, the meters, the background panel and the
// preset bar. Its paint cycle drives the sizing, the option changes and the settings file.
class KQ_Plugin_Template_Editor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit KQ_Plugin_Template_Editor (KQ_Plugin_Template& processor);
    ~KQ_Plugin_Template_Editor() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

private:
    friend struct EditorTestAccess;

    void timerCallback() override;
    void initialiseEditor();

    // Sizing and scaling.
    void computePresetScale();
    void chooseSizePreset();
    void refreshSizeLimits();
    void updateScaleOnPaint (juce::Graphics& g);
    void applyScale();
    void layoutChildren();
    // Gives the graph's history and curve the meter floor of the options.
    void updateCurveRange();

    // Options and the settings file.
    void applyOptionChanges();
    void saveUserSettings();

    // Background picture for the meter floor (normal layout).
    void chooseBackgroundImage();

    void drawDebugOverlay (juce::Graphics& g);
    // Starts the update check once per process and polls its result.
    void updateCheckStep();

    // Members in this order: destruction runs in reverse.
    KQ_Plugin_Template& processor;
    ResizeLookAndFeel resizeLookAndFeel;
    std::unique_ptr<BrowserComponent> browser;

    bool settingsDirty = false;
    bool sizeResetDone = false;
    juce::String sizePresetName{"None"};
    int displayHeight = 100;
    int bottomMargin = 140;
    float hostScaleInverse = 1.0f;
    float contextScale = 1.0f;
    bool timerFired = false;
    bool contextScaleKnown = false;
    bool limitReached = false, limitsApplied = false;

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
    float inverseBaseWidth = 0.0011494253f; // 1 / 870
    float minWidth = 400.0f, minHeight = 300.0f, maxWidth = 3000.0f, maxHeight = 2000.0f;
    float minWidthFraction = 0.2f, maxWidthFraction = 0.9f;

    // Size presets: default-scale factors and display fractions of the size limits.
    const float noteX1000Scale = 0.76f, noteX820Scale = 0.75f, noteSmallScale = 0.7f;
    const float noteMinWidth = 0.45f, noteMinHeight = 0.3f, noteMaxWidth = 0.75f;
    const float fullHdScale = 0.75f, wqhdScale = 0.645f;
    const float largeMinWidth = 0.18f, largeMinHeight = 0.22f, largeMaxWidth = 0.7f;
    const float wideScale = 0.57f, wideMinWidth = 0.18f, wideMinHeight = 0.26f, wideMaxWidth = 0.5f;
    const float verticalScale = 0.7f, verticalMinWidth = 0.52f, verticalMinHeight = 0.18f, verticalMaxWidth = 0.97f;

    std::unique_ptr<juce::ImageComponent> editorBackground;
    std::unique_ptr<UI_Panel> panel;
    std::unique_ptr<Meter_Master> meters;
    std::unique_ptr<GR_Graph_Master> grGraph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQ_Plugin_Template_Editor)
};
