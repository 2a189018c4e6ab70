#pragma once

#include "Biquad_Filter.h"
#include "Crest_Analyser.h"
#include "FET_Detector.h"
#include "Master_Detector.h"
#include "Modern_Detector.h"
#include "Opto_Mode_Detector.h"
#include "Stereo_Imager.h"
#include "Tube_Detector.h"
#include "VCA_Detector.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>

// The compressor engine: detectors of the six models, sidechain filter, glue EQ and make-up, Punch, Groove,
// automatic attack and release, auto gain, mid/side and the stereo imager.
//
// A plain audio-thread object: construct on any thread; prepare, setParameters and process must not overlap
// (the processor hands parameters over at block start). prepare and setParameters never allocate.
class Compressor_Core
{
public:
    // The "Comp Mode" choices, in choice order.
    enum class Comp_Mode : int32_t
    {
        modern,
        fet,
        luxeVca,
        studioMaster,
        opto,
        tube
    };

    // How the engine serves its host.
    struct Options
    {
        // AAX hosts show the engine's gain reduction in their own meter, so the gains are published on
        // every block, and an external side chain keys both channels from its first channel.
        bool aaxMeterPath = false;
    };

    // Every parameter of the engine, in parameter units.
    struct Settings
    {
        float threshold = 0.0f, ratio = 4.0f, attack = 10.0f, release = 30.0f, knee = 25.0f, peakRms = 0.0f;
        float range = -60.0f;
        Comp_Mode compMode = Comp_Mode::modern;
        float punch = 0.0f, groove = 0.0f;
        bool scListen = false;
        int32_t scFilter = 19;
        bool autoGain = false;
        int32_t feedBack = 0;
        bool msMode = false, stereoLink = true;
        int32_t glueMagic = 0;
        float glueMix = 0.0f, imager = 0.0f;
        bool bypass = false, autoAttack = false, autoRelease = false, externalSidechain = false;
    };

    Compressor_Core();
    explicit Compressor_Core (Options options);

    // The engine works in place on the buffers it is given and keeps no block storage: nothing to reserve.
    void reserve (int maxChannels, int maxBlockSamples);

    // sampleRate is the working rate (host rate, or twice it with oversampling); numChannels is 1 or 2.
    void prepare (double sampleRate, int32_t numChannels);

    // Starts the glue make-up ramp at its target (no ramp in the first block after prepareToPlay).
    void startRampsAtTargets();

    void setParameters (const Settings& settings);

    // Compresses the main buffer in place. The sidechain buffer (at least as many channels as the main bus,
    // same length) keys the detectors; an external one is only read, while the block routine's own copy is
    // encoded to mid/side in place in M/S mode.
    void process (juce::AudioBuffer<double>& main, juce::AudioBuffer<double>& sidechain);

    // Linked-level form of the main and glue Modern detectors (on while MS Mode is off).
    void setSumBeforeRectify (bool sumFirst);

    // Gains of the mid/side encode and decode.
    struct MS_Gains
    {
        double sideInGain = 1.0;
        double midInGain = 1.0;
        double sideOutGain = 1.0;
        double midOutGain = 1.0;
    };

    // One detector pair per Comp Mode.
    struct Mode_Pairs
    {
        std::unique_ptr<Modern_Detector> modern;
        std::unique_ptr<FET_Detector> fet;
        std::unique_ptr<VCA_Detector> vca;
        std::unique_ptr<Master_Detector> master;
        std::unique_ptr<Opto_Mode_Detector> opto;
        std::unique_ptr<Tube_Detector> tube;
    };

    //==============================================================================
    // Published for the meters and the host meter (read on other threads).
    std::atomic<double> publishedGainLeft{0.0}, publishedGainRight{0.0};
    // Written by the block routine before every block: true while an editor is showing.
    std::atomic<bool> meteringActive{false};

    // Main pairs (the audio) and glue pairs (the readings while Glue MIX is above 0) of each Comp Mode.
    Mode_Pairs mainDetectors, glueDetectors;
    std::unique_ptr<VCA_Detector> punchDetector;
    std::unique_ptr<Master_Detector> grooveDetector;
    MS_Gains msGains;

    // Engine set-up written by the processor right after construction.
    double feedbackOutputWeight = 0.5, feedbackInputWeight = 0.5;
    // Where the feed allows it (feed-forward, no glue readings) the main detectors run a chunk of
    // samples at a time; false steps every sample, which gives the same results.
    bool chunkedDetectors = true;

    //==============================================================================
    // Parameter values and derived values (read by tests and the processor; written by setParameters).
    Options options;
    int32_t numChannels = 2;
    double threshold = 1.0, ratio = 1.0, attack = 1.0, release = 1.0, knee = 1.0, peakRms = 1.0, range = 1.0;
    Comp_Mode compMode = Comp_Mode::fet;
    double punchAmount = 1.0, grooveAmount = 1.0;
    double scFilterHz = 1.0;
    bool scListen = false;
    bool autoGain = false;
    int32_t topology = 1;
    bool msMode = false, stereoLink = true;
    int32_t glueMagic = 1;
    double glueMix = 0.0;
    double imagerAmount = 1.0;
    bool bypass = false, externalSidechain = false;
    bool autoAttack = false, autoRelease = false;
    double autoAttackScale = 300.0, autoAttackOffset = 6.0, autoReleaseScale = 300.0, autoReleaseOffset = 20.0;

    double thresholdNorm = 1.0;
    double thresholdShape = 1.0;
    double ratioShape = 1.0;
    double rangeFloor = 0.001;
    double samplePeriod = 1.0 / 48000.0;
    double glueMakeupDb = 0.0;
    double glueMakeupGain = 0.0;
    double glueMakeupCurrent = 0.0;
    // Glue EQ frequency in Hz and as a fraction of the working rate (recomputed by prepare).
    double glueEqHz = 4800.0;
    double glueEqFrequency = 0.1;

    Biquad_Filter glueEqLeft, glueEqRight, sidechainHighPassLeft, sidechainHighPassRight;
    Stereo_Imager imager;
    Crest_Analyser crestAnalyser;

    //==============================================================================
    // Per-sample working values.
    double punchLeft = 0.0, punchRight = 0.0;
    double grooveLeft = 0.0, grooveRight = 0.0;
    double workLeft = 1.0, workRight = 1.0;
    double detectorLeft = 1.0, detectorRight = 1.0;
    double sidechainLeft = 1.0, sidechainRight = 1.0;
    double listenLeft = 1.0, listenRight = 1.0;
    double glueWorkLeft = 1.0, glueWorkRight = 1.0;
    double glueSidechainLeft = 1.0, glueSidechainRight = 1.0;
    double transientLeft = 1.0, transientRight = 1.0;
    double mainGainLeft = 1.0, mainGainRight = 1.0;
    double glueGainLeft = 0.0, glueGainRight = 0.0;
    double outputLeft = 1.0, outputRight = 1.0;
    double glueOutputLeft = 1.0, glueOutputRight = 1.0;
    double mainFeedLeft = 1.0, mainFeedRight = 1.0;
    double glueFeedLeft = 1.0, glueFeedRight = 1.0;
    // Published gains as the per-sample step leaves them; stored to the atomics once per block.
    double publishLeft = 0.0, publishRight = 0.0;

    // Auto gain make-up in dB for the current settings.
    double autoGainDb() const;

private:
    Detector_Settings detectorSettings() const noexcept;
    void pushAllDetectorParameters();
    void pushModeParameters();
    void designGlueEq();
    void designSidechainFilter();
    void analyseCrest (const double* x, int n);
    void publish();

    // Calls visit (mainPair, gluePair) with the detector pairs of the current Comp Mode, or with two null
    // Modern pairs when the mode is none of the choices.
    template <typename Visitor>
    void visitModePairs (Visitor&& visit);

    template <typename Pair>
    void processSamples (double* left,
                         double* right,
                         const double* scLeft,
                         const double* scRight,
                         int n,
                         Pair* mainPair,
                         Pair* gluePair);

    template <typename Pair>
    void processSample (
        double& left, double& right, const double& scLeft, const double& scRight, Pair* mainPair, Pair* gluePair);

    // The per-sample step in three parts: capture, filters and detector feed (into mainFeedLeft/Right
    // and the glue feeds); the detectors; range floor, gains, Punch, Groove and the output.
    void captureSample (const double& left, const double& right, const double& scLeft, const double& scRight);
    template <typename Pair>
    void applyGains (double& left, double& right);

    // Feed-forward chunk: captures every sample, runs the main detectors over the chunk (their block form
    // where they have one), then applies the gains sample by sample.
    template <typename Pair>
    void processChunk (double* left, double* right, const double* scLeft, const double* scRight, int n, Pair* mainPair);

    static constexpr int blockChunk = 64;
    struct Chunk
    {
        double feedLeft[blockChunk], feedRight[blockChunk];
        double sidechainLeft[blockChunk], sidechainRight[blockChunk];
        double glueWorkLeft[blockChunk], glueWorkRight[blockChunk];
        double gainLeft[blockChunk], gainRight[blockChunk];
    };
    Chunk chunk{};

    // Set at block start for the per-sample step.
    bool stepStereo = true, stepMetering = false;
};
