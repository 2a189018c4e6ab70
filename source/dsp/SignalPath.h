#pragma once

#include "Analog_Flavor_Convolver.h"
#include "Compressor_Core.h"
#include "Half_Band_Oversampler.h"
#include "Latency_Delay.h"
#include "Meter_Ballistics.h"
#include "Noise_Player.h"
#include "Preamp_Stage.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

// Where the buses sit in the host's block, as plain numbers the host wrapper works out from its
// bus layout.
struct Bus_Layout
{
    enum class Side_Chain_Layout
    {
        none,
        mono,
        stereo,
        other
    };

    int mainChannels = 2;          // channels of the main input bus (0 without one)
    int totalInputChannels = 2;    // all input channels of the block
    int totalOutputChannels = 2;   // all output channels of the block
    int sidechainFirstChannel = 2; // the side chain's first channel in the block
    int sidechainChannels = 0;     // channels of the side-chain bus while it is enabled, else 0
    Side_Chain_Layout sidechainLayout = Side_Chain_Layout::none;
};

// The whole signal path of one block: bus routing, input and output gains, the lookahead and bypass
// delays, oversampling, the preamp, the compressor engine, Master Mix, noise, the flavour convolution
// and the meter taps.
//
// Threads: construct anywhere; prepare while no block runs; apply and process on the audio thread,
// one after the other at the start of every block. The getters and requestFlavour may be used from
// any thread. Nothing here allocates after prepare.
class SignalPath
{
public:
    static constexpr double maxLookaheadSeconds = 0.020;
    static constexpr int numMeters = 8;

    struct Options
    {
        // The engine serves an AAX host meter (see Compressor_Core::Options).
        bool aaxMeterPath = false;
    };

    // Every value the block reads, taken at block start.
    struct Settings
    {
        Compressor_Core::Settings compressor;
        int preampSpice = 0;
        double preampMix = 0.0; // 0..1
        bool msMode = false;
        bool overSampling = false;
        int analogFlavor = 0;                     // whether a flavour runs; which one plays comes from requestFlavour
        double inputGain = 1.0, outputGain = 1.0; // linear targets
        double masterMix = 1.0;                   // 0..1
        double noise = 0.0;                       // 0..100
        double lookaheadSeconds = 0.0;
        bool bypass = false, scListen = false;
        int extSideChain = 0;
        bool metering = false; // an editor shows the meters
    };

    // Which groups of settings changed since the last apply; each reconfigures part of the path.
    enum Changes : unsigned
    {
        compressorChanged = 1u << 0,
        preampChanged = 1u << 1,
        msModeChanged = 1u << 2,
        latencyChanged = 1u << 3,
        oversamplingChanged = 1u << 4,
        lookaheadChanged = 1u << 5,
        allChanged = (1u << 6) - 1u
    };

    SignalPath();
    explicit SignalPath (Options options);

    // Sizes everything for the rate, the largest block and the bus layout, then applies the
    // settings as if all had changed, with every ramp starting at its target.
    void prepare (double sampleRate, int maximumBlockSize, const Bus_Layout& buses, const Settings& settings);

    // The bus layout of the next blocks (the host may change it only while no block runs).
    void setBusLayout (const Bus_Layout& buses) noexcept { layout = buses; }

    // Takes the block-start settings; the groups named in changes are reconfigured. Returns true when
    // the latency was worked out again (getLatencySamples), which the host must then hear of.
    bool apply (const Settings& settings, unsigned changes);

    // Processes one block of at most the prepared size in place. The float form runs the same
    // double-precision routine through an internal buffer.
    void process (juce::AudioBuffer<double>& block);
    void process (juce::AudioBuffer<float>& block);

    // Delays the main bus by the active path's latency (host bypass). With metering on the meters
    // fall as if the input were silent.
    void processBypassed (juce::AudioBuffer<double>& mainBus, bool metering);
    void processBypassed (juce::AudioBuffer<float>& mainBus, bool metering);

    // The selected "Analog Flavor"; taken over in the next block. Any thread.
    void requestFlavour (int flavour) noexcept { flavourConvolver.requestedFlavour.store (flavour); }

    // Total latency in samples and the part that does not come from the lookahead.
    int getLatencySamples() const noexcept { return latency.load (std::memory_order_relaxed); }
    int getBaseLatency() const noexcept { return baseLatency.load (std::memory_order_relaxed); }
    int getOversamplingLatency() const;
    int getFlavourLatency() const noexcept { return flavourConvolver.irLatency.load (std::memory_order_relaxed); }

    // The linear gains the engine published after the last block (1 = no reduction).
    struct Gains
    {
        double left, right;
    };
    Gains getPublishedGains() const noexcept;

    // 1 minus the smaller of the two published gains (0 = no reduction).
    double getGainReduction() const noexcept;

    // How the last block was routed: 1 main path keys, 2 external side chain, 4/5 the same with a side
    // chain whose layout differs from the main bus, 6 external wanted but absent; times 11 in stereo.
    int getRoutingCode() const noexcept { return routingCode.load (std::memory_order_relaxed); }

    const Options options;

    // Input peak, output peak, input RMS, output RMS, input and output peak-hold, a further input
    // smoother and the output smoother that carries the gain pair.
    std::array<std::unique_ptr<Meter_Ballistics>, numMeters> meters;
    // Block levels (input peak L/R, input RMS L/R, output peak L/R, output RMS L/R) while metering.
    std::array<std::atomic<double>, numMeters> rawLevels{};

private:
    void applyCompressor();
    void applyLatency();
    void applyOversampling();
    void routeBuses (juce::AudioBuffer<double>& buffer, int channels, int extSideChain);
    void meterInput (int channels, int numSamples);
    void meterOutput (int channels, int numSamples);
    // wet = wet * m + dry * (1 - m) while the mix holds still.
    static void mixSteadily (juce::AudioBuffer<double>& wet, const juce::AudioBuffer<double>& dry, double m);
    void fallMeters (int numSamples);
    void configureEngine();

    template <typename Sample>
    void processThroughWorkBuffer (juce::AudioBuffer<Sample>& block, bool bypassed);

    Settings settings;
    Bus_Layout layout;
    double sampleRate = 0.0;
    int preparedBlockSize = 0; // 0 until prepare
    bool reconfigureLookahead = false;
    bool pendingLatencyChange = false; // the flavour stage's latency changed during a block
    std::atomic<int> latency{0}, baseLatency{0}, routingCode{0};

    static constexpr double oversamplingMakeUpGain = 1.023292992280754; // +0.2 dB

    Compressor_Core compressor;
    Preamp_Stage preamp;
    Noise_Player noisePlayer;
    Analog_Flavor_Convolver flavourConvolver;
    std::unique_ptr<Half_Band_Oversampler> mainOversampler, sidechainOversampler;
    Latency_Delay lookaheadDelay, bypassDelay;
    double inputGainCurrent = 0.0, outputGainCurrent = 0.0, masterMixCurrent = 0.0;

    juce::AudioBuffer<double> mainBuffer, sidechainBuffer, outputView;
    juce::AudioBuffer<double> workBuffer;
    juce::AudioBuffer<float> flavourBuffer;
    juce::AudioBuffer<double> mixDryBuffer;
    // Owned detector input when the sidechain is a copy (never a view of host memory).
    juce::AudioBuffer<double> sidechainCopy;

    JUCE_DECLARE_NON_COPYABLE (SignalPath)
};
