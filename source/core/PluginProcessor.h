#pragma once

#include "LatencyReporter.h"
#include "ParameterCache.h"
#include "ParameterLayout.h"
#include "ProductConstants.h"
#include "UpdateChecker.h"
#include "dsp/SignalPath.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

namespace ParameterTable
{
struct Row;
}

class KQ_Plugin_Template : public juce::AudioProcessor, public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr double maxLookaheadSeconds = SignalPath::maxLookaheadSeconds;

    KQ_Plugin_Template();
    ~KQ_Plugin_Template() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static BusesProperties makeBusesProperties();

    //==============================================================================
    // Parameter cache and engine dispatch
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void addParameterListeners();
    void pushAllParameters();
    void updateCompressorParameters();
    void updatePreamp (const int& spice);
    void setMsMode (const bool& on);
    void updateLatency();
    void setOversampling (const bool& on);
    void setAnalogFlavor (int flavour);
    void setLookahead (double seconds);

    // A/B compare
    void swapAB();
    void storeParameters (juce::XmlElement& snapshot);

    // Settings file
    void loadUserSettings();

    // Applies the engine changes that other threads requested, with the block-start settings;
    // runs on the audio thread at the start of every block.
    void applyPendingChanges();

    //==============================================================================
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;
    juce::XmlElement abSnapshot{"AB"};
    // Held by getStateInformation, setStateInformation and every step of the preset bar that
    // reads or writes the tree's state or the undo manager, so that a host saving or restoring
    // from another thread never meets a half-written tree. The audio thread never takes it.
    juce::CriticalSection stateLock;

    std::atomic<bool> parametersDirty{true};
    bool diagnosticsEnabled = false;
    std::atomic<bool> stateRestored{false};
    std::atomic<int> latencySamples{0};
    std::atomic<int> baseLatency{0};
    std::atomic<int> editorShowing{0};
    float defaultUiScale = 1.2f;
    float currentUiScale = 1.0f;
    float savedUiScale = 1.1f;
    bool hideChildren = false;
    bool settingsLoaded = false;
    bool controlEdited = false;
    int pluginFormat = 0;
    int hostKind = 0;
    int cpuKind = 0;
    float layoutFactor = 1.0f;
    bool lockPanelShown = false;
    bool popupOpen = false;
    bool metersFrozen = false;
    bool browserChangingValues = false;
    std::atomic<int> diagnosticsCode{0};
    std::array<double, 12> bugCheck{};
    // Raised by prepareToPlay (on whatever thread the host calls it) and by a new editor; the
    // editor's paint lays the main row out again for the current bus layout.
    std::atomic<bool> panelRefreshPending{true};
    std::atomic<bool> restoredUserPatchA{false};
    std::atomic<bool> restoredUserPatchB{false};
    bool compactMeters = false;
    bool compactMetersChanged = false;
    bool modeChangeHint = false;
    std::array<bool, ProductConstants::numPresetLoadLocks> presetLoadLocks{};
    bool curveCheck1 = false;
    bool curveCheck2 = false;
    std::atomic<bool> thresholdCurveDirty{false}, ratioCurveDirty{false}, kneeCurveDirty{false};
    bool curveUpdateRequested = false;
    ParameterCache parameterCache;
    std::atomic<bool> lookaheadChanged{false};
    std::atomic<double> inputGainTarget{0.0}, outputGainTarget{0.0};
    juce::AudioParameterFloat* hostGainReductionParameter = nullptr;

    // The signal path and the views the editor and the host wrapper read of it.
    SignalPath signalPath;
    std::array<Meter_Ballistics*, SignalPath::numMeters> meterBallistics{};
    std::array<std::atomic<double>, SignalPath::numMeters>& rawLevels;

    // The process's update checker: the last processor to go stops its thread.
    juce::SharedResourcePointer<LatestVersionCheckerAndUpdater> updateChecker;

private:
    // Requests raised off the audio thread and applied by applyPendingChanges().
    std::atomic<bool> compressorUpdatePending{false}, preampUpdatePending{false}, msModePending{false},
        latencyUpdatePending{false}, oversamplingPending{false};

    // Stores a value in engine units in the row's cache field and raises what the row dirties.
    void storeEngineValue (const ParameterTable::Row& row, double value);
    // One listener per tree parameter, so a change reaches its row without looking up its ID.
    struct RowListener : juce::AudioProcessorValueTreeState::Listener
    {
        RowListener (KQ_Plugin_Template& p, size_t rowIndex)
            : processor (p)
            , index (rowIndex)
        {
        }
        void parameterChanged (const juce::String&, float newValue) override;

        KQ_Plugin_Template& processor;
        size_t index;
    };
    std::vector<std::unique_ptr<RowListener>> rowListeners;

    SignalPath::Settings blockSettings() const;
    Bus_Layout busLayout() const;
    void takeLatencyFromSignalPath();
    template <typename Sample>
    void processChunk (juce::AudioBuffer<Sample>& chunk);

    void setInitialBrowserState();

    template <typename Sample>
    void processInChunks (juce::AudioBuffer<Sample>& buffer);
    template <typename Sample>
    void processBypassed (juce::AudioBuffer<Sample>& buffer);

    int mainInputChannels() const;

    int preparedBlockSize = 0; // the host's announced maximum block size

    // The tree's raw values in layout order, so full pushes on the audio thread need no lookups.
    std::array<std::atomic<float>*, ParamIds::numTreeParameters> rawParameters{};

    // Declared last: its timer stops before anything it reports about is destroyed.
    LatencyReporter latencyReporter{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQ_Plugin_Template)
};
