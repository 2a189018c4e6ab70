#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KQ_Plugin_Template;
class DecibelText;
class Digi_LevelMeter;
class Gain_Reduction_Meter;

// The level-meter panel: input, gain-reduction and output meters with their dB read-outs, drawn
// vertically beside the graph (layout mode 1) or as horizontal bars (any other mode; the editor
// uses 3). Polls the processor's meter smoothers 40 times a second, updates the read-outs at a
// slower, level-dependent rate and repaints only the parts of the meters that change. Draws
// nothing itself.
class Meter_Master : public juce::Component, public juce::Timer
{
public:
    explicit Meter_Master (KQ_Plugin_Template& processor);
    ~Meter_Master() override;

    // Bottom of the dB scale of the three meters.
    void setRange (double floorDb);
    // 1 vertical meters, anything else horizontal meters.
    void setLayoutMode (int mode);
    // Places and styles the meters and read-outs for the current layout mode and scale.
    void layoutForMode();
    // Stops polling while the editor's window is hidden; resume shows the levels of now, read-outs
    // included, and polls again.
    void pause();
    void resume();

    double getFloorDb() const noexcept { return floorDb; }
    int getLayoutMode() const noexcept { return layoutMode; }

    DecibelText& getInputReadout() noexcept { return *inputReadout; }
    DecibelText& getReductionReadout() noexcept { return *reductionReadout; }
    DecibelText& getOutputReadout() noexcept { return *outputReadout; }
    Digi_LevelMeter& getInputMeter() noexcept { return *inputMeter; }
    Digi_LevelMeter& getOutputMeter() noexcept { return *outputMeter; }
    Gain_Reduction_Meter& getReductionMeter() noexcept { return *reductionMeter; }
    int getInputInterval() const noexcept { return inputInterval; }
    int getOutputInterval() const noexcept { return outputInterval; }
    int getInputCounter() const noexcept { return inputCounter; }
    int getOutputCounter() const noexcept { return outputCounter; }
    int getReductionCounter() const noexcept { return reductionCounter; }

    void paint (juce::Graphics&) override;
    void resized() override {}
    void timerCallback() override;

private:
    int layoutMode = 1;
    KQ_Plugin_Template& processor;
    std::unique_ptr<DecibelText> inputReadout, outputReadout, reductionReadout;
    double lastInputDb = 0.0;
    double lastOutputDb = 0.0;
    double reductionHoldDb = 0.0;
    bool reductionHoldReset = false;
    bool readoutAtZeroPending = true;
    bool readoutAtNonZeroPending = true;
    std::unique_ptr<Digi_LevelMeter> inputMeter, outputMeter;
    std::unique_ptr<Gain_Reduction_Meter> reductionMeter;
    double floorDb = -60.0;
    double curveExponent = 1.0;
    double reductionRelease = 0.25;
    bool intervalChanged = false;
    int inputCounter = 0, outputCounter = 0, reductionCounter = 0;
    int timerRate = 40;
    int normalInterval = 13;
    int quietInterval = 2;
    int inputInterval = 13, outputInterval = 13, reductionInterval = 13;

    void applyRange (double floor);
    // Takes the reduction meter's last drawn frame into the deepest reduction held for the
    // read-out; restarts the hold after a read-out update.
    void holdDeepestReduction();
    // Takes a read-out's level and, when it changed, shows it and picks the next interval.
    void updateLevelReadout (double maxLevel, double& lastDb, DecibelText& readout, int& interval);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Meter_Master)
};
