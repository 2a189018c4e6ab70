#pragma once

#include "LatencyReporter.h"
#include "ParameterLayout.h"
#include "ProductConstants.h"
#include "dsp/Analog_Flavor_Convolver.h"
#include "dsp/Compressor_Core.h"
#include "dsp/Latency_Delay.h"
#include "dsp/Meter_Ballistics.h"
#include "dsp/Noise_Player.h"
#include "dsp/Preamp_Stage.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

// Parameter values in engine units. The signal path reads only these, never the tree.
// Every field is shared between the audio thread and the threads that change parameters.
struct ParameterCache
{
    std::atomic<int> compMode{1}, preampSpice{1}, analogFlavor{0}, glueMagic{1};
    std::atomic<double> inputDb{1.0}, outputDb{1.0}, threshold{1.0}, ratio{1.0}, attack{1.0}, release{1.0}, punch{1.0},
        groove{1.0}, imager{1.0}, preampMix{1.0}, glueMix{1.0}, masterMix{1.0}, knee{1.0}, peakRms{1.0}, range{1.0},
        noise{1.0}, scFilter{1.0};
    std::atomic<bool> autoAttack{false}, autoRelease{false}, autoGain{false};
    std::atomic<int> feedBack{0};
    std::atomic<bool> msMode{false}, stereoLink{false}, overSampling{false}, bypass{false};
    std::atomic<int> extSideChain{0};
    std::atomic<bool> scListen{false};
    std::atomic<double> lookaheadSeconds{0.0};
};

class KQ_Plugin_Template : public juce::AudioProcessor, public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr double maxLookaheadSeconds = 0.020;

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

    // The block routine
    void processDsp (juce::AudioBuffer<double>& buffer);

    // Applies the engine changes that other threads requested; runs on the audio thread at
    // the start of every block (and in prepareToPlay, when no block runs).
    void applyPendingChanges();

    //==============================================================================
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;
    juce::XmlElement abSnapshot{"AB"};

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
    bool panelRefreshPending = true;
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
    std::array<std::unique_ptr<Meter_Ballistics>, 8> meterBallistics;
    std::array<std::atomic<double>, 8> rawLevels{};
    ParameterCache parameterCache;
    std::atomic<bool> lookaheadChanged{false};
    double oversamplingMakeUpGain = 1.023292992280754;
    juce::AudioBuffer<double> mainBuffer, sidechainBuffer, outputView;
    juce::AudioBuffer<double> workBuffer;
    juce::AudioBuffer<float> flavourBuffer;
    juce::AudioBuffer<double> mixDryBuffer;
    std::atomic<double> inputGainTarget{0.0}, outputGainTarget{0.0};
    std::unique_ptr<Compressor_Core> compressor;
    juce::AudioParameterFloat* hostGainReductionParameter = nullptr;
    std::unique_ptr<Preamp_Stage> preamp;
    int preampType = 0;
    double preampDrive = 0.0;
    float preampMakeupGain = 0.0f;
    bool preampMakeupOn = false;
    std::unique_ptr<Noise_Player> noisePlayer;
    std::unique_ptr<Analog_Flavor_Convolver> flavourConvolver;
    std::unique_ptr<juce::dsp::Oversampling<double>> mainOversampler, sidechainOversampler;
    std::unique_ptr<Latency_Delay> lookaheadDelay, bypassDelay;
    double inputGainCurrent = 0.0, outputGainCurrent = 0.0, masterMixCurrent = 0.0;

private:
    // Requests raised off the audio thread and applied by applyPendingChanges().
    std::atomic<bool> compressorUpdatePending{false}, preampUpdatePending{false}, msModePending{false},
        latencyUpdatePending{false}, oversamplingPending{false};

    void applyCompressorParameters();
    void applyPreamp();
    void applyMsMode();
    void applyLatency();
    void applyOversampling();
    void storeInputGain (double db);
    void storeOutputGain (double db);

    void setInitialBrowserState();
    void configureCompressorEngine();

    template <typename Sample>
    void processBypassed (juce::AudioBuffer<Sample>& buffer);

    int mainInputChannels() const;

    int preparedBlockSize = 0; // the host's announced maximum block size

    // The tree's raw values in layout order, so full pushes on the audio thread need no lookups.
    std::array<std::atomic<float>*, ParamIds::numTreeParameters> rawParameters{};
    float rawValue (const char* id) const;

    // Owned detector input when the sidechain is a copy (never a view of host memory).
    juce::AudioBuffer<double> sidechainCopy;

    template <typename Sample>
    void copyIntoWorkBuffer (const juce::AudioBuffer<Sample>& source, int start, int channels, int length);
    template <typename Sample>
    void copyFromWorkBuffer (juce::AudioBuffer<Sample>& destination, int start, int channels, int length) const;

    void routeBuses (juce::AudioBuffer<double>& buffer, int channels, int extSideChain);
    void meterInput (int channels, int numSamples);
    void meterOutput (int channels, int numSamples);

    // Declared last: its timer stops before anything it reports about is destroyed.
    LatencyReporter latencyReporter{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQ_Plugin_Template)
};
