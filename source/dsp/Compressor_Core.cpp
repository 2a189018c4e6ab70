#include "Compressor_Core.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace
{
// Detector paths only ever see finite values: a bad host sample counts as silence there.
inline double finiteOrZero (double x) { return std::isfinite (x) ? x : 0.0; }

// One detector step of a pair: one channel for a mono engine, the left channel for a linked
// pair, each channel on its own side otherwise.
template <typename Pair>
void detect (
    Pair& pair, bool stereo, bool linked, double feedLeft, double feedRight, double& gainLeft, double& gainRight)
{
    if (!stereo)
    {
        gainLeft = pair.left->processMono (feedLeft);
    }
    else if (linked)
    {
        gainLeft = pair.left->processLinked (feedLeft, feedRight);
    }
    else
    {
        gainLeft = pair.left->processMono (feedLeft);
        gainRight = pair.right->processMono (feedRight);
    }
}

inline double dbToGain (double db) { return db > -100.0 ? std::pow (10.0, db / 20.0) : 0.0; }

struct Glue_Design
{
    int32_t type;
    double hz;
    double q;
    double dbPerPercent;
    double makeupDb;
};

// "Studio Console", "Pumping", "Pop Tune", "Deep Bass".
constexpr Glue_Design glueDesigns[4]{
    {Biquad_Filter::LowShelf, 2756.0, 7.15, 0.14, 14.5},
    {Biquad_Filter::HighShelf, 868.0, 3.59, 0.17, 12.5},
    {Biquad_Filter::Peak, 566.0, 0.2, 0.17, 15.5},
    {Biquad_Filter::Peak, 101.0, 1.49, 0.11, 5.5},
};

inline bool validGlueMagic (int32_t g) { return g >= 0 && g <= 3; }

// Mid/side trim around the encode and decode while Stereo Link is on (+2.5 dB, then -2.5 dB).
const double msLinkTrimIn = std::pow (10.0, 0.125);
const double msLinkTrimOut = std::pow (10.0, -0.125);
} // namespace

Compressor_Core::Compressor_Core()
    : Compressor_Core (Options{})
{
}

Compressor_Core::Compressor_Core (Options engineOptions)
    : options (engineOptions)
{
    for (auto* pairs : {&mainDetectors, &glueDetectors})
    {
        pairs->modern = std::make_unique<Modern_Detector>();
        pairs->fet = std::make_unique<FET_Detector>();
        pairs->vca = std::make_unique<VCA_Detector>();
        pairs->master = std::make_unique<Master_Detector>();
        pairs->opto = std::make_unique<Opto_Mode_Detector>();
        pairs->tube = std::make_unique<Tube_Detector>();
    }
    punchDetector = std::make_unique<VCA_Detector>();
    grooveDetector = std::make_unique<Master_Detector>();
}

//==============================================================================
void Compressor_Core::reserve (int, int) {}

void Compressor_Core::startRampsAtTargets() { glueMakeupCurrent = glueMakeupGain; }

void Compressor_Core::prepare (double sampleRate, int32_t channels)
{
    const double fs = sampleRate > 0.0 ? sampleRate : 48000.0;
    numChannels = channels == 1 ? 1 : 2;

    workLeft = workRight = detectorLeft = detectorRight = 0.0;
    sidechainLeft = sidechainRight = listenLeft = listenRight = 0.0;
    glueWorkLeft = glueWorkRight = glueSidechainLeft = glueSidechainRight = 0.0;
    transientLeft = transientRight = 0.0;
    outputLeft = outputRight = glueOutputLeft = glueOutputRight = 0.0;
    mainFeedLeft = mainFeedRight = glueFeedLeft = glueFeedRight = 0.0;
    mainGainLeft = mainGainRight = glueGainLeft = glueGainRight = 1.0;

    for (auto* pairs : {&mainDetectors, &glueDetectors})
    {
        pairs->modern->prepare (fs);
        pairs->fet->prepare (fs);
        pairs->vca->prepare (fs);
        pairs->master->prepare (fs);
        pairs->opto->prepare (fs);
        pairs->tube->prepare (fs);
    }
    punchDetector->prepare (fs);
    grooveDetector->prepare (fs);

    pushAllDetectorParameters();

    crestAnalyser.sampleRate = fs;
    crestAnalyser.smoothing = std::exp (-1.0 / (0.2 * fs));
    crestAnalyser.oneMinusSmoothing = 1.0 - crestAnalyser.smoothing;

    imager.sampleRate = fs;
    imager.numChannels = numChannels;
    imager.dcState = 0.0;
    imager.updateCoefficients (imager.width, imager.dcBase);

    samplePeriod = 1.0 / fs;
    // The glue EQ stays at the same frequency in Hz when the working rate changes.
    glueEqFrequency = glueEqHz * samplePeriod;
    designGlueEq();
    designSidechainFilter();
}

void Compressor_Core::setParameters (const Settings& s)
{
    const float thresholdDb = s.threshold, ratioValue = s.ratio, rangeDb = s.range;
    threshold = s.threshold;
    ratio = s.ratio;
    attack = s.attack;
    release = s.release;
    knee = s.knee;
    peakRms = s.peakRms;
    range = s.range;
    compMode = s.compMode;
    punchAmount = (double) s.punch * 0.01;
    grooveAmount = (double) s.groove * 0.01;
    scListen = s.scListen;
    scFilterHz = (double) s.scFilter;
    autoGain = s.autoGain;
    topology = s.feedBack;
    msMode = s.msMode;
    stereoLink = s.stereoLink;
    glueMagic = s.glueMagic;
    glueMix = s.glueMix;
    imagerAmount = s.imager;
    bypass = s.bypass;
    autoAttack = s.autoAttack;
    autoRelease = s.autoRelease;
    externalSidechain = s.externalSidechain;

    imager.updateCoefficients (imagerAmount * 0.01, 0.2);

    // Never below -60 dB, so a gain can never reach 0 (NaN-safe: a bad value gives the deepest floor).
    const double floor = rangeDb > -100.0f ? std::pow (10.0, range / 20.0) : 0.0;
    rangeFloor = floor > 0.001 ? std::min (floor, 1.0) : 0.001;

    thresholdNorm = (double) ((thresholdDb + 60.0f) / 62.0f);
    const float clamped = std::min (std::max (thresholdDb, -60.0f), 2.0f);
    thresholdShape = (double) std::pow ((clamped + 60.0f) / 62.0f, 3.0f);
    ratioShape = (double) std::pow (std::max ((ratioValue - 1.0f) / 19.0f, 0.0f), 0.35f);

    if (glueMix > 0.0)
    {
        if (validGlueMagic (glueMagic))
            glueMakeupDb = glueDesigns[glueMagic].makeupDb;
    }
    else
        glueMakeupDb = 0.0;

    const double makeupDb = (1.0 - thresholdShape) * (glueMix * 0.01) * ratioShape * glueMakeupDb;
    glueMakeupGain = dbToGain (makeupDb);

    if (validGlueMagic (glueMagic))
    {
        glueEqHz = glueDesigns[glueMagic].hz;
        glueEqFrequency = samplePeriod * glueEqHz;
    }

    designGlueEq();
    designSidechainFilter();
    pushModeParameters();
}

void Compressor_Core::setSumBeforeRectify (bool sumFirst)
{
    mainDetectors.modern->setSumBeforeRectify (sumFirst);
    glueDetectors.modern->setSumBeforeRectify (sumFirst);
}

Detector_Settings Compressor_Core::detectorSettings() const noexcept
{
    return {threshold, ratio, attack, release, knee, peakRms};
}

void Compressor_Core::pushAllDetectorParameters()
{
    const auto settings = detectorSettings();
    for (auto* pairs : {&mainDetectors, &glueDetectors})
    {
        pairs->modern->setParameters (settings);
        pairs->fet->setParameters (settings);
        pairs->vca->setParameters (settings);
        pairs->master->setParameters (settings);
        pairs->opto->setParameters (settings);
        pairs->tube->setParameters (settings);
    }

    punchDetector->setPunchThreshold ((float) threshold);
    punchDetector->configureAsPunch();
    grooveDetector->configureGroove (threshold);
}

void Compressor_Core::pushModeParameters()
{
    const auto settings = detectorSettings();
    visitModePairs (
        [&] (auto* mainPair, auto* gluePair)
        {
            if (mainPair != nullptr)
            {
                mainPair->setParameters (settings);
                gluePair->setParameters (settings);
            }
        });

    punchDetector->setPunchThreshold ((float) threshold);
    // Only the threshold changes here: the groove settings are fixed and touch no state.
    grooveDetector->configureGroove (threshold);
}

template <typename Visitor>
void Compressor_Core::visitModePairs (Visitor&& visit)
{
    switch (compMode)
    {
        case Comp_Mode::modern:
            return visit (mainDetectors.modern.get(), glueDetectors.modern.get());
        case Comp_Mode::fet:
            return visit (mainDetectors.fet.get(), glueDetectors.fet.get());
        case Comp_Mode::luxeVca:
            return visit (mainDetectors.vca.get(), glueDetectors.vca.get());
        case Comp_Mode::studioMaster:
            return visit (mainDetectors.master.get(), glueDetectors.master.get());
        case Comp_Mode::opto:
            return visit (mainDetectors.opto.get(), glueDetectors.opto.get());
        case Comp_Mode::tube:
            return visit (mainDetectors.tube.get(), glueDetectors.tube.get());
    }
    visit ((Modern_Detector*) nullptr, (Modern_Detector*) nullptr);
}

void Compressor_Core::designGlueEq()
{
    if (!validGlueMagic (glueMagic))
        return;

    const auto& d = glueDesigns[glueMagic];
    const double gainDb = glueMix * d.dbPerPercent;
    glueEqLeft.setup (d.type, glueEqFrequency, d.q, gainDb);
    glueEqRight.setup (d.type, glueEqFrequency, d.q, gainDb);
}

void Compressor_Core::designSidechainFilter()
{
    const double f = scFilterHz * samplePeriod;
    sidechainHighPassLeft.setup (Biquad_Filter::HighPass, f, 1.0, 0.0);
    sidechainHighPassRight.setup (Biquad_Filter::HighPass, f, 1.0, 0.0);
}

//==============================================================================
double Compressor_Core::autoGainDb() const
{
    const float t = std::min (1.0f, ((float) threshold + 60.0f) / 60.0f);
    const double a = (double) (((float) attack - 0.1f) / 249.9f);
    const float n = ((float) range + 60.0f) / 59.0f;

    // Depth and attack weight of the make-up per Comp Mode.
    struct Auto_Gain_Shape
    {
        double depth, attackWeight;
    };
    static constexpr Auto_Gain_Shape shapes[]{
        {25.0, 0.8}, {40.0, 0.2}, {16.0, 0.8}, {16.0, 0.8}, {15.0, 0.8}, {19.0, 0.8}};
    const auto index = (size_t) compMode;
    double k = 1.0, h = 1.0;
    if (index < std::size (shapes))
        k = shapes[index].depth, h = 1.0 - shapes[index].attackWeight * a;

    return (1.0 - (double) t) * k * ratioShape * h * (1.0 - (double) n) - 2.0 * punchAmount - 2.0 * grooveAmount;
}

void Compressor_Core::publish()
{
    publishedGainLeft.store (publishLeft, std::memory_order_relaxed);
    publishedGainRight.store (publishRight, std::memory_order_relaxed);
}

void Compressor_Core::process (juce::AudioBuffer<double>& main, juce::AudioBuffer<double>& sidechain)
{
    const int mainChannels = main.getNumChannels();
    const int scChannels = sidechain.getNumChannels();
    if (mainChannels < 1 || scChannels < 1)
        return;

    // A one-channel engine runs linked whatever Stereo Link says.
    const bool stereo = numChannels == 2 && mainChannels >= 2;
    const int channels = stereo ? 2 : 1;

    double* mainLeft = main.getWritePointer (0);
    double* mainRight = stereo ? main.getWritePointer (1) : mainLeft;
    double* scLeft = sidechain.getWritePointer (0);
    double* scRight = scLeft;
    const bool aaxExternal = options.aaxMeterPath && externalSidechain;
    if (stereo && scChannels >= 2 && !aaxExternal)
        scRight = sidechain.getWritePointer (1);

    if (bypass)
    {
        publishLeft = publishRight = 1.0;
        publish();
        return;
    }

    const int mainSamples = main.getNumSamples();
    const int scSamples = sidechain.getNumSamples();
    const int n = std::min (mainSamples, scSamples);

    // Mid/side encode.
    const bool midSide = !scListen && stereo && msMode;
    const auto encode = [this] (juce::AudioBuffer<double>& buffer, double* left, double* right, int samples)
    {
        if (stereoLink)
            buffer.applyGain (msLinkTrimIn);

        for (int i = 0; i < samples; ++i)
        {
            double m = (left[i] + right[i]) * 0.5;
            if (msGains.midInGain != 1.0)
                m *= msGains.midInGain;
            double s = (left[i] - right[i]) * 0.5;
            if (msGains.sideInGain != 1.0)
                s *= msGains.sideInGain;
            left[i] = m;
            right[i] = s;
        }
    };
    if (midSide)
        encode (main, mainLeft, mainRight, mainSamples);

    // Automatic attack and release from the crest factor of the detector input.
    if ((autoAttack || autoRelease) && scSamples > 0)
        for (int c = 0; c < channels; ++c)
            analyseCrest (sidechain.getReadPointer (std::min (c, scChannels - 1)), scSamples);

    // The internal sidechain (the block routine's own copy of the input) is encoded like the main path, so
    // the detectors hear mid and side; an external key stays left/right.
    if (midSide && !externalSidechain && scRight != scLeft && scLeft != mainLeft)
        encode (sidechain, scLeft, scRight, scSamples);

    stepStereo = stereo;
    stepMetering = meteringActive.load (std::memory_order_relaxed) || options.aaxMeterPath;

    visitModePairs ([&] (auto* mainPair, auto* gluePair)
                    { processSamples (mainLeft, mainRight, scLeft, scRight, n, mainPair, gluePair); });

    publish();

    if (scListen)
        return;

    if (autoGain)
    {
        const double m = dbToGain (autoGainDb());
        for (int c = 0; c < channels; ++c)
            main.applyGain (c, 0, mainSamples, m);
    }

    // Mid/side decode.
    if (stereo && msMode)
    {
        for (int i = 0; i < mainSamples; ++i)
        {
            double m = mainLeft[i];
            if (msGains.midOutGain != 1.0)
                m *= msGains.midOutGain;
            double s = mainRight[i];
            if (msGains.sideOutGain != 1.0)
                s *= msGains.sideOutGain;
            mainLeft[i] = m + s;
            mainRight[i] = m - s;
        }

        if (stereoLink)
            main.applyGain (msLinkTrimOut);
    }

    if (stereo && imagerAmount > 0.0)
        imager.process (main);

    // Glue make-up: one block's linear ramp after a change (an empty block leaves the ramp for the next).
    if (mainSamples == 0)
        return;

    if (glueMakeupCurrent != glueMakeupGain)
    {
        main.applyGainRamp (0, mainSamples, glueMakeupCurrent, glueMakeupGain);
        glueMakeupCurrent = glueMakeupGain;
    }
    else
        main.applyGain (glueMakeupGain);
}

void Compressor_Core::analyseCrest (const double* x, int n)
{
    auto& c = crestAnalyser;

    const double first = finiteOrZero (x[0]);
    if (c.peakState == 0.0)
        c.peakState = first;
    if (c.meanSquareState == 0.0)
        c.meanSquareState = first;

    double attackSum = 0.0, releaseSum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        // Squares are limited to 1e8 (+80 dBFS): an absurd burst would otherwise hold both states, and the
        // crest near 1, for tens of seconds.
        const double s = finiteOrZero (x[i]);
        const double e = std::min (s * s, 1e8);

        c.peakState = std::max (c.peakState * c.smoothing + e * c.oneMinusSmoothing, e);
        c.meanSquareState = c.meanSquareState * c.smoothing + e * c.oneMinusSmoothing;

        const double q = c.peakState / c.meanSquareState;
        c.crest = q > 0.0 ? q : 0.0; // a quotient that is not a number counts as 0

        if (c.crest > 0.0)
        {
            c.attackTerm = c.attackFactor / c.crest * 2.0;
            c.releaseTerm = c.releaseFactor / c.crest * 2.0 - c.attackTerm;
            attackSum += c.attackTerm;
            releaseSum += c.releaseTerm;
        }
    }

    c.attackAverage = attackSum / n;
    c.releaseAverage = releaseSum / n;

    if (autoAttack)
        attack = autoAttackScale * c.attackAverage + autoAttackOffset;
    if (autoRelease)
        release = autoReleaseScale * c.releaseAverage + autoReleaseOffset;

    pushModeParameters();
}

//==============================================================================
namespace
{
// Detector models with a block form (processMonoBlock / processLinkedBlock).
template <typename Pair>
constexpr bool hasBlockDetector = std::is_same_v<Pair, Modern_Detector> || std::is_same_v<Pair, Opto_Mode_Detector> ||
                                  std::is_same_v<Pair, VCA_Detector> || std::is_same_v<Pair, Tube_Detector>;

// A chunk of mono detector steps: the channel's block form, or one call per sample.
template <typename Pair, typename Channel>
void detectMonoChunk (Channel& channel, const double* x, double* gains, int n)
{
    if constexpr (hasBlockDetector<Pair>)
        channel.processMonoBlock (x, gains, n);
    else
        for (int i = 0; i < n; ++i)
            gains[i] = channel.processMono (x[i]);
}

// A chunk of linked detector steps.
template <typename Pair, typename Channel>
void detectLinkedChunk (Channel& channel, const double* l, const double* r, double* gains, int n)
{
    if constexpr (hasBlockDetector<Pair>)
        channel.processLinkedBlock (l, r, gains, n);
    else
        for (int i = 0; i < n; ++i)
            gains[i] = channel.processLinked (l[i], r[i]);
}
} // namespace

template <typename Pair>
void Compressor_Core::processSamples (
    double* left, double* right, const double* scLeft, const double* scRight, int n, Pair* mainPair, Pair* gluePair)
{
    // Feed-forward without glue readings: the detector feed does not depend on the output, so the
    // main detectors can run a chunk of samples at once between the steps before and after them.
    if (chunkedDetectors && mainPair != nullptr && topology == 0 && !(glueMix > 0.0 && stepMetering))
    {
        for (int start = 0; start < n; start += blockChunk)
            processChunk (left + start,
                          right + start,
                          scLeft + start,
                          scRight + start,
                          std::min (blockChunk, n - start),
                          mainPair);
        return;
    }

    for (int i = 0; i < n; ++i)
        processSample (left[i], right[i], scLeft[i], scRight[i], mainPair, gluePair);
}

template <typename Pair>
void Compressor_Core::processChunk (
    double* left, double* right, const double* scLeft, const double* scRight, int n, Pair* mainPair)
{
    if constexpr (hasBlockDetector<Pair>)
        static_assert (blockChunk <= Pair::Channel_Type::blockLength);
    auto& c = chunk;
    if (!(scFilterHz >= 20.0) && !(glueMix > 0.0))
    {
        // No filter in the detector path: the feed, the listen signal and the glue's work value are
        // all the finite sidechain sample. The last sample's capture then sets the members (it
        // advances no filter state here).
        for (int i = 0; i < n; ++i)
        {
            c.feedLeft[i] = c.sidechainLeft[i] = c.glueWorkLeft[i] = finiteOrZero (scLeft[i]);
            c.feedRight[i] = c.sidechainRight[i] = c.glueWorkRight[i] = finiteOrZero (scRight[i]);
        }
        captureSample (left[n - 1], right[n - 1], scLeft[n - 1], scRight[n - 1]);
    }
    else
        for (int i = 0; i < n; ++i)
        {
            captureSample (left[i], right[i], scLeft[i], scRight[i]);
            c.feedLeft[i] = mainFeedLeft;
            c.feedRight[i] = mainFeedRight;
            c.sidechainLeft[i] = sidechainLeft;
            c.sidechainRight[i] = sidechainRight;
            c.glueWorkLeft[i] = glueWorkLeft;
            c.glueWorkRight[i] = glueWorkRight;
        }

    if (!stepStereo)
        detectMonoChunk<Pair> (*mainPair->left, c.feedLeft, c.gainLeft, n);
    else if (stereoLink)
        detectLinkedChunk<Pair> (*mainPair->left, c.feedLeft, c.feedRight, c.gainLeft, n);
    else
    {
        detectMonoChunk<Pair> (*mainPair->left, c.feedLeft, c.gainLeft, n);
        detectMonoChunk<Pair> (*mainPair->right, c.feedRight, c.gainRight, n);
    }

    // The glue gains as the per-sample step sets them (no glue readings on this path).
    const bool linked = !stepStereo || stereoLink;
    const bool glueFollowsMain = !(glueMix > 0.0);
    int first = 0;
    if (!stepMetering && !(punchAmount > 0.0) && !(grooveAmount > 0.0))
    {
        // Nothing but the main gains reaches the output: the per-sample step's arithmetic without its
        // working values, up to the last sample, which takes the full step below and so leaves the
        // members as the per-sample path does (the steps skipped on them here change nothing twice).
        const double floor = rangeFloor;
        const double none = 0.0; // Punch and Groove, added as the full step adds them
        for (; first < n - 1; ++first)
        {
            const double inLeft = left[first], inRight = right[first]; // the same sample when mono
            double gainLeft = c.gainLeft[first];
            if (!(gainLeft >= floor))
                gainLeft = floor;
            double gainRight = gainLeft;
            if (!linked)
            {
                gainRight = c.gainRight[first];
                if (!(gainRight >= floor))
                    gainRight = floor;
            }

            double outLeft = inLeft * gainLeft + none + none;
            double outRight = inRight * gainRight + none + none;
            if constexpr (std::is_same_v<Pair, Tube_Detector>)
            {
                outLeft = Tube_Detector::saturate (outLeft);
                outRight = Tube_Detector::saturate (outRight);
            }
            if (scListen)
            {
                outLeft = c.sidechainLeft[first];
                outRight = c.sidechainRight[first];
            }
            left[first] = outLeft;
            right[first] = outRight;
        }
    }

    for (int i = first; i < n; ++i)
    {
        workLeft = left[i];
        workRight = right[i];
        transientLeft = finiteOrZero (workLeft);
        transientRight = finiteOrZero (workRight);
        sidechainLeft = c.sidechainLeft[i];
        sidechainRight = c.sidechainRight[i];
        glueWorkLeft = c.glueWorkLeft[i];
        glueWorkRight = c.glueWorkRight[i];

        mainGainLeft = c.gainLeft[i];
        if (!linked)
            mainGainRight = c.gainRight[i];
        glueGainLeft = glueFollowsMain ? mainGainLeft : 1.0;
        if (!linked)
            glueGainRight = glueFollowsMain ? mainGainRight : 1.0;

        applyGains<Pair> (left[i], right[i]);
    }
}

template <typename Pair>
void Compressor_Core::processSample (
    double& left, double& right, const double& scLeft, const double& scRight, Pair* mainPair, Pair* gluePair)
{
    captureSample (left, right, scLeft, scRight);

    const bool metering = stepMetering;
    const bool stereo = stepStereo;

    // 5. Detectors of the current mode.
    const bool linked = !stereo || stereoLink;
    if (mainPair != nullptr)
    {
        detect (*mainPair, stereo, stereoLink, mainFeedLeft, mainFeedRight, mainGainLeft, mainGainRight);

        if (!(glueMix > 0.0))
        {
            glueGainLeft = mainGainLeft;
            if (!linked)
                glueGainRight = mainGainRight;
        }
        else if (metering)
        {
            detect (*gluePair, stereo, stereoLink, glueFeedLeft, glueFeedRight, glueGainLeft, glueGainRight);
        }
        else
        {
            glueGainLeft = 1.0;
            if (!linked)
                glueGainRight = 1.0;
        }
    }

    applyGains<Pair> (left, right);
}

void Compressor_Core::captureSample (const double& left,
                                     const double& right,
                                     const double& scLeft,
                                     const double& scRight)
{
    const bool metering = stepMetering;

    // 1. Capture. The audio keeps the raw sample; everything the detectors see is made finite. The detector
    // side reads the sidechain samples: the external key, or else the block routine's copy of the input,
    // taken ahead of the lookahead delay, so the detector runs ahead of the audio.
    workLeft = left;
    workRight = right;
    transientLeft = finiteOrZero (workLeft);
    transientRight = finiteOrZero (workRight);

    const double sl = finiteOrZero (scLeft);
    const double sr = finiteOrZero (scRight);
    detectorLeft = sidechainLeft = glueWorkLeft = glueSidechainLeft = sl;
    detectorRight = sidechainRight = glueWorkRight = glueSidechainRight = sr;

    // 2. Sidechain high-pass (SC Filter 19 Hz is "off").
    if (scFilterHz >= 20.0)
    {
        sidechainLeft = sidechainHighPassLeft.processSample (sidechainLeft);
        sidechainRight = sidechainHighPassRight.processSample (sidechainRight);
        detectorLeft = sidechainLeft;
        detectorRight = sidechainRight;
        if (metering)
        {
            glueSidechainLeft = sidechainLeft;
            glueSidechainRight = sidechainRight;
        }
    }

    // 3. Glue EQ on the main pair's detector signal only.
    if (glueMix > 0.0)
    {
        detectorLeft = glueEqLeft.processSample (detectorLeft);
        detectorRight = glueEqRight.processSample (detectorRight);
    }

    // 4. Detector feed.
    if (topology == 0)
    {
        mainFeedLeft = detectorLeft;
        mainFeedRight = detectorRight;
        if (metering)
        {
            glueFeedLeft = glueSidechainLeft;
            glueFeedRight = glueSidechainRight;
        }
    }
    else
    {
        const double previousLeft = externalSidechain ? listenLeft : outputLeft;
        const double previousRight = externalSidechain ? listenRight : outputRight;
        mainFeedLeft = finiteOrZero (feedbackOutputWeight * previousLeft + feedbackInputWeight * detectorLeft);
        mainFeedRight = finiteOrZero (feedbackOutputWeight * previousRight + feedbackInputWeight * detectorRight);
        if (metering)
        {
            glueFeedLeft =
                finiteOrZero (feedbackOutputWeight * glueOutputLeft + feedbackInputWeight * glueSidechainLeft);
            glueFeedRight =
                finiteOrZero (feedbackOutputWeight * glueOutputRight + feedbackInputWeight * glueSidechainRight);
        }
    }
}

template <typename Pair>
void Compressor_Core::applyGains (double& left, double& right)
{
    const bool metering = stepMetering;
    const bool stereo = stepStereo;
    const bool linked = !stereo || stereoLink;

    // 6. Range floor (NaN-safe: anything not at or above the floor becomes the floor).
    const double floor = rangeFloor;
    for (double* g : {&mainGainLeft, &mainGainRight, &glueGainLeft, &glueGainRight})
        if (!(*g >= floor))
            *g = floor;

    // 7. Apply the gains.
    if (linked)
    {
        workLeft *= mainGainLeft;
        workRight *= mainGainLeft;
        if (metering)
        {
            publishLeft = publishRight = glueGainLeft;
            glueWorkLeft *= glueGainLeft;
            glueWorkRight *= glueGainLeft;
        }
    }
    else
    {
        workLeft *= mainGainLeft;
        workRight *= mainGainRight;
        if (metering)
        {
            publishLeft = glueGainLeft;
            publishRight = glueGainRight;
            glueWorkLeft *= glueGainLeft;
            glueWorkRight *= glueGainRight;
        }
    }

    // 8. Limit the published gains.
    for (double* p : {&publishLeft, &publishRight})
    {
        if (*p > 0.99)
            *p = 1.0;
        else if (!(*p > 0.0))
            *p = 0.01;
    }

    // 9. Punch: the transient part of the input, added on top.
    if (punchAmount > 0.0)
    {
        const double level = std::max (std::abs (50.0 * transientLeft), std::abs (50.0 * transientRight));
        const double u = punchDetector->left->computeGain (level);
        transientLeft *= u;
        transientRight *= u;
        punchLeft = (1.0 - thresholdNorm) * 4.0 * punchAmount * transientLeft;
        punchRight = (1.0 - thresholdNorm) * 4.0 * punchAmount * transientRight;
    }
    else
        punchLeft = punchRight = 0.0;

    // 10. Groove, after Punch.
    if (grooveAmount > 0.0)
    {
        const double v = grooveDetector->left->processLinked (transientLeft, transientRight);
        transientLeft *= v;
        transientRight *= v;
        grooveLeft = (1.0 - thresholdNorm) * 15.0 * grooveAmount * transientLeft;
        grooveRight = (1.0 - thresholdNorm) * 15.0 * grooveAmount * transientRight;
    }
    else
        grooveLeft = grooveRight = 0.0;

    // 11. Sum.
    outputLeft = workLeft + punchLeft + grooveLeft;
    outputRight = workRight + punchRight + grooveRight;
    listenLeft = punchLeft + sidechainLeft + grooveLeft;
    listenRight = punchRight + sidechainRight + grooveRight;

    // 12. TUBE saturation (asymmetric).
    if constexpr (std::is_same_v<Pair, Tube_Detector>)
    {
        outputLeft = Tube_Detector::saturate (outputLeft);
        outputRight = Tube_Detector::saturate (outputRight);
    }

    // 13. Glue output, the glue pair's feedback source.
    if (metering)
    {
        glueOutputLeft = punchLeft + glueWorkLeft + grooveLeft;
        glueOutputRight = punchRight + glueWorkRight + grooveRight;
    }

    // 14. Result.
    if (scListen)
    {
        detectorLeft = sidechainLeft;
        detectorRight = sidechainRight;
    }
    else
    {
        detectorLeft = outputLeft;
        detectorRight = outputRight;
    }
    left = detectorLeft;
    right = detectorRight;
}
