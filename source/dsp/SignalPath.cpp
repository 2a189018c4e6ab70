#include "SignalPath.h"

#include "Preamp_Spice.h"
#include "Sample_Guard.h"

#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// Ramps linearly from current to target over the block when the gain changed, otherwise
// applies the constant gain. The start value always takes the target.
void applyGainRamp (juce::AudioBuffer<double>& buffer, double& current, double target)
{
    if (!std::isfinite (target))
        target = 0.0;
    if (!std::isfinite (current))
        current = target;

    const int n = buffer.getNumSamples();
    if (current != target)
    {
        if (n > 0)
            buffer.applyGainRamp (0, n, current, target);
        current = target;
    }
    else if (n > 0)
    {
        buffer.applyGain (target);
    }
}

// A view of the first channels of an oversampled block.
juce::AudioBuffer<double> viewOf (juce::dsp::AudioBlock<double> block, int channels, double** pointers)
{
    for (int ch = 0; ch < channels; ++ch)
        pointers[ch] = block.getChannelPointer ((size_t) ch);
    return juce::AudioBuffer<double> (pointers, channels, (int) block.getNumSamples());
}

// A view of samples [start, start + length) of every channel of a buffer.
template <typename Sample>
juce::AudioBuffer<Sample> chunkOf (juce::AudioBuffer<Sample>& buffer, int start, int length, Sample** pointers)
{
    const int channels = juce::jmin (buffer.getNumChannels(), 32);
    for (int ch = 0; ch < channels; ++ch)
        pointers[ch] = buffer.getWritePointer (ch, start);
    return juce::AudioBuffer<Sample> (pointers, channels, length);
}

double finiteOrZero (double x) { return std::isfinite (x) ? x : 0.0; }

struct BlockLevels
{
    double peakLeft, peakRight, rmsLeft, rmsRight;
};

// Peak and RMS of the first one or two channels over the whole block; a mono block reads
// the same on both sides.
BlockLevels measure (const juce::AudioBuffer<double>& buffer, int channels, int n)
{
    BlockLevels levels{};
    levels.peakLeft = finiteOrZero (buffer.getMagnitude (0, 0, n));
    levels.rmsLeft = finiteOrZero (buffer.getRMSLevel (0, 0, n));
    levels.peakRight = channels == 2 ? finiteOrZero (buffer.getMagnitude (1, 0, n)) : levels.peakLeft;
    levels.rmsRight = channels == 2 ? finiteOrZero (buffer.getRMSLevel (1, 0, n)) : levels.rmsLeft;
    return levels;
}
} // namespace

//==============================================================================
SignalPath::SignalPath()
    : SignalPath (Options{})
{
}

SignalPath::SignalPath (Options pathOptions)
    : options (pathOptions)
    , compressor (Compressor_Core::Options{pathOptions.aaxMeterPath})
{
    const float readoutTimes[numMeters]{0.3f, 0.3f, 30.0f, 30.0f, 0.3f, 0.3f, 20.0f, 20.0f};
    for (size_t i = 0; i < meters.size(); ++i)
        meters[i] = std::make_unique<Meter_Ballistics> (readoutTimes[i], 0.0f, 1.0f);

    // The main path's oversampler rounds its latency up to whole samples; the detector's needs not.
    mainOversampler = std::make_unique<Half_Band_Oversampler> (true);
    sidechainOversampler = std::make_unique<Half_Band_Oversampler> (false);

    configureEngine();
}

void SignalPath::configureEngine()
{
    auto& engine = compressor;

    // The glue pairs of "60s FET", "Studio Master" and "OPTO" read their gains from the gain table.
    engine.mainDetectors.fet->setUseGainTable (false);
    engine.glueDetectors.fet->setUseGainTable (true);
    engine.mainDetectors.master->setUseGainTable (false);
    engine.glueDetectors.master->setUseGainTable (true);
    engine.mainDetectors.opto->setUseGainTable (false);
    engine.glueDetectors.opto->setUseGainTable (true);
    engine.grooveDetector->setUseGainTable (false);

    engine.feedbackOutputWeight = 0.5;
    engine.feedbackInputWeight = 0.5;
    engine.mainDetectors.modern->configureDetection (1.0, 60.0);

    // The side signal is raised by 3.2 before compression and lowered by 0.3125 after it (3.2 x 0.3125 = 1).
    engine.msGains.sideInGain = 3.2;
    engine.msGains.midInGain = 1.0;
    engine.msGains.sideOutGain = 0.3125;
    engine.msGains.midOutGain = 1.0;
}

int SignalPath::getOversamplingLatency() const { return (int) std::lround (mainOversampler->getLatencyInSamples()); }

SignalPath::Gains SignalPath::getPublishedGains() const noexcept
{
    return {compressor.publishedGainLeft.load (relaxed), compressor.publishedGainRight.load (relaxed)};
}

double SignalPath::getGainReduction() const noexcept
{
    const auto gains = getPublishedGains();
    return 1.0 - juce::jmin (gains.left, gains.right);
}

//==============================================================================
void SignalPath::prepare (double rate, int maximumBlockSize, const Bus_Layout& buses, const Settings& initial)
{
    const auto fs = rate;
    const auto maxBlock = juce::jmax (1, maximumBlockSize);
    layout = buses;
    sampleRate = rate;
    preparedBlockSize = maxBlock;
    const auto channels = layout.mainChannels;

    meters[0]->prepare (fs, true, 0.001, 1.2, 0.8);
    meters[1]->prepare (fs, true, 0.001, 1.2, 0.8);
    meters[2]->prepare (fs, true, 0.0, 0.0, 0.0);
    meters[3]->prepare (fs, true, 0.0, 0.0, 0.0);
    meters[4]->prepare (fs, true, 0.0, 4.0, 1.0);
    meters[5]->prepare (fs, true, 0.0, 4.0, 1.0);
    meters[6]->prepare (fs, false, 0.001, 0.2, 0.05);
    meters[7]->prepare (fs, false, 0.001, 0.2, 0.05);

    // Both oversamplers are initialised once for the largest block; switching oversampling
    // later only resets them.
    mainOversampler->reset();
    sidechainOversampler->reset();
    mainOversampler->initProcessing ((size_t) maxBlock);
    sidechainOversampler->initProcessing ((size_t) maxBlock);

    flavourConvolver.loadImpulseResponses (fs, channels, layout.totalOutputChannels, maxBlock);
    noisePlayer.load (fs, channels);

    // Every buffer and delay line is sized here for the largest case (20 ms lookahead, the
    // longest flavour latency, the oversampler's latency, the largest block doubled for
    // oversampling), so no later request allocates on the audio thread.
    const auto maxChannels = juce::jmax (layout.totalInputChannels, layout.totalOutputChannels, 2);
    const int maxDelay = (int) std::ceil (maxLookaheadSeconds * fs) + Analog_Flavor_Convolver::maxLatencySamples +
                         (int) std::ceil (mainOversampler->getLatencyInSamples()) + 1;
    lookaheadDelay.reserve (maxDelay, maxBlock, 2);
    bypassDelay.reserve (maxDelay, maxBlock, 2);
    lookaheadDelay.configure (0.0, initial.lookaheadSeconds, (int) fs, maxBlock, channels);

    workBuffer.setSize (maxChannels, maxBlock, false, true, false);
    sidechainCopy.setSize (2, 2 * maxBlock, false, true, false);
    mixDryBuffer.setSize (2, 2 * maxBlock, false, true, false);
    flavourBuffer.setSize (2, maxBlock, false, true, false);
    preamp.reserve (2, 2 * maxBlock);
    compressor.reserve (2, 2 * maxBlock);

    flavourConvolver.currentFlavour.store (initial.analogFlavor);
    flavourConvolver.reloadPending.store (true);

    // No block runs during prepare: apply everything now, so the first block does not repeat it.
    apply (initial, allChanged & ~lookaheadChanged);
    reconfigureLookahead = false;

    inputGainCurrent = settings.inputGain;
    outputGainCurrent = settings.outputGain;
    masterMixCurrent = settings.masterMix;
    preamp.driveCurrent = preamp.drive;
    preamp.wetGainCurrent = preamp.mix;
    preamp.dryGainCurrent = preamp.mix;
    compressor.startRampsAtTargets();
}

//==============================================================================
bool SignalPath::apply (const Settings& newSettings, unsigned changes)
{
    settings = newSettings;
    if (pendingLatencyChange)
    {
        pendingLatencyChange = false;
        changes |= latencyChanged;
    }

    if ((changes & oversamplingChanged) != 0)
        applyOversampling();
    if ((changes & msModeChanged) != 0)
        // Sum-before-rectify of the Modern detectors is on exactly when MS Mode is off.
        compressor.setSumBeforeRectify (!settings.msMode);
    if ((changes & preampChanged) != 0)
        Preamp_Spice::configure (preamp, settings.preampSpice, settings.preampMix);
    if ((changes & compressorChanged) != 0)
        compressor.setParameters (settings.compressor);
    if ((changes & lookaheadChanged) != 0)
        reconfigureLookahead = true;
    if ((changes & (latencyChanged | oversamplingChanged)) == 0)
        return false;
    applyLatency();
    return true;
}

void SignalPath::applyLatency()
{
    const int flavour = flavourConvolver.currentFlavour.load (relaxed);
    const int irLatency = flavourConvolver.irLatency.load (relaxed);
    const int osLatency = getOversamplingLatency();

    const int base = (flavour >= 1 ? irLatency : 0) + (settings.overSampling ? osLatency : 0);
    baseLatency.store (base, relaxed);

    const double seconds = settings.lookaheadSeconds;
    latency.store ((int) (seconds * sampleRate + base), relaxed);

    bypassDelay.configure ((double) base, seconds, (int) sampleRate, preparedBlockSize, layout.mainChannels);
}

void SignalPath::applyOversampling()
{
    mainOversampler->reset();
    sidechainOversampler->reset();

    const double fs = sampleRate;
    const double rate =
        settings.overSampling ? (double) (int) ((double) mainOversampler->getOversamplingFactor() * fs) : fs;
    compressor.prepare (rate, layout.mainChannels);
    preamp.prepare (rate, layout.mainChannels);
}

//==============================================================================
void SignalPath::routeBuses (juce::AudioBuffer<double>& buffer, int c, int extSideChain)
{
    mainBuffer.setDataToReferTo (buffer.getArrayOfWritePointers(), c, buffer.getNumSamples());

    using Layout = Bus_Layout::Side_Chain_Layout;
    const int n = buffer.getNumSamples();
    const bool layoutMatches = layout.sidechainLayout == (c == 1 ? Layout::mono : Layout::stereo);
    const int firstSidechainChannel = layout.sidechainFirstChannel;
    const int available =
        juce::jmax (0, juce::jmin (layout.sidechainChannels, buffer.getNumChannels() - firstSidechainChannel));

    auto referToSidechainBus = [&] (int channelsWanted)
    {
        auto* const* data = buffer.getArrayOfWritePointers();
        if (available >= channelsWanted)
        {
            sidechainBuffer.setDataToReferTo (data + firstSidechainChannel, channelsWanted, n);
            return;
        }
        // Fewer sidechain channels than the main path: repeat the bus's first channel.
        sidechainCopy.setSize (2, n, false, false, true);
        for (int ch = 0; ch < channelsWanted; ++ch)
            sidechainCopy.copyFrom (ch, 0, buffer, firstSidechainChannel, 0, n);
        sidechainBuffer.setDataToReferTo (sidechainCopy.getArrayOfWritePointers(), channelsWanted, n);
    };

    int code = 0;
    if (extSideChain == 0)
    {
        // The detector gets its own copy of the main path (taken after the input gain).
        sidechainCopy.setSize (2, n, false, false, true);
        sidechainBuffer.setDataToReferTo (sidechainCopy.getArrayOfWritePointers(), c, n);
        code = layoutMatches ? 1 : 4;
    }
    else if (layoutMatches || available > 0)
    {
        if (c == 1 && !layoutMatches)
        {
            // A stereo (or other) sidechain beside a mono main bus: its second channel when
            // it has one, else its first.
            const int source = firstSidechainChannel + (available >= 2 ? 1 : 0);
            sidechainCopy.setSize (2, n, false, false, true);
            sidechainCopy.copyFrom (0, 0, buffer, source, 0, n);
            sidechainBuffer.setDataToReferTo (sidechainCopy.getArrayOfWritePointers(), 1, n);
        }
        else
        {
            referToSidechainBus (c);
        }
        code = layoutMatches ? 2 : 5;
    }
    else
    {
        // External sidechain requested but the bus carries nothing: key from the main input.
        sidechainBuffer.setDataToReferTo (buffer.getArrayOfWritePointers(), c, n);
        code = 6;
    }

    routingCode.store (c == 2 ? code * 11 : code, relaxed);
}

// Input side: raw levels 0..3 and the even meter objects.
void SignalPath::meterInput (int c, int n)
{
    const auto l = measure (mainBuffer, c, n);
    rawLevels[0].store (l.peakLeft, relaxed);
    rawLevels[1].store (l.peakRight, relaxed);
    rawLevels[2].store (l.rmsLeft, relaxed);
    rawLevels[3].store (l.rmsRight, relaxed);
    meters[0]->process (l.peakLeft, l.peakRight, n);
    meters[2]->process (l.rmsLeft, l.rmsRight, n);
    meters[4]->process (l.peakLeft, l.peakRight, n);
    meters[6]->process (l.peakLeft, l.peakRight, n);
}

// Output side: raw levels 4..7, the gain reduction and the odd meter objects.
void SignalPath::meterOutput (int c, int n)
{
    const auto l = measure (outputView, c, n);
    rawLevels[4].store (l.peakLeft, relaxed);
    rawLevels[5].store (l.peakRight, relaxed);
    rawLevels[6].store (l.rmsLeft, relaxed);
    rawLevels[7].store (l.rmsRight, relaxed);

    const double gainL = compressor.publishedGainLeft.load (relaxed);
    const double gainR = c == 2 ? compressor.publishedGainRight.load (relaxed) : gainL;
    meters[7]->gainLeft.store (gainL, relaxed);
    meters[7]->gainRight.store (gainR, relaxed);

    meters[1]->process (l.peakLeft, l.peakRight, n);
    meters[3]->process (l.rmsLeft, l.rmsRight, n);
    meters[5]->process (l.peakLeft, l.peakRight, n);
    meters[7]->process (l.peakLeft, l.peakRight, n);
}

// Silence into every meter, with no gain reduction shown.
void SignalPath::fallMeters (int n)
{
    const double silence = 0.0;
    for (size_t i : {0u, 2u, 4u, 6u})
        meters[i]->process (silence, silence, n);
    meters[7]->gainLeft.store (1.0, relaxed);
    meters[7]->gainRight.store (1.0, relaxed);
    for (size_t i : {1u, 3u, 5u, 7u})
        meters[i]->process (silence, silence, n);
}

//==============================================================================
void SignalPath::process (juce::AudioBuffer<double>& buffer)
{
    const int length = buffer.getNumSamples();
    if (preparedBlockSize > 0 && length > preparedBlockSize)
    {
        // Longer than prepared: in prepared-size pieces with the same settings.
        double* pointers[32];
        for (int start = 0; start < length; start += preparedBlockSize)
        {
            auto piece = chunkOf (buffer, start, juce::jmin (preparedBlockSize, length - start), pointers);
            process (piece);
        }
        return;
    }

    juce::ScopedNoDenormals noDenormals;

    const int n = length;
    const int c = juce::jmin (layout.mainChannels, buffer.getNumChannels(), 2);

    for (int ch = c; ch < layout.totalOutputChannels && ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, n);

    // Nothing is routed before prepare has sized the buffers, nor without a main bus.
    if (c < 1 || preparedBlockSize <= 0)
        return;

    const auto& s = settings;
    const bool bypass = s.bypass;
    const bool scListen = s.scListen;
    const int extSideChain = s.extSideChain;
    const int spice = s.preampSpice;
    const double masterMix = s.masterMix;
    const double noise = s.noise;
    const bool active = !bypass && !scListen;
    const bool metering = s.metering;

    routeBuses (buffer, c, extSideChain);

    // The bypass line always receives the input, and is read only while bypassed, so
    // engaging Bypass never replays stale audio.
    if (bypass)
        bypassDelay.process (mainBuffer);
    else
        bypassDelay.push (mainBuffer);

    if (active)
        applyGainRamp (mainBuffer, inputGainCurrent, s.inputGain);

    if (extSideChain == 0)
        for (int ch = 0; ch < c; ++ch)
            sidechainBuffer.copyFrom (ch, 0, mainBuffer, ch, 0, n);

    if (reconfigureLookahead)
    {
        reconfigureLookahead = false;
        lookaheadDelay.configure (0.0, s.lookaheadSeconds, (int) sampleRate, preparedBlockSize, c);
    }
    if (active)
        lookaheadDelay.process (mainBuffer);
    else
        lookaheadDelay.push (mainBuffer);

    compressor.meteringActive = metering;
    if (metering)
        meterInput (c, n);

    // Oversampling
    const bool upsample = s.overSampling && !bypass && n > 0;
    double* mainPointers[2]{};
    double* sidechainPointers[2]{};
    juce::AudioBuffer<double> mainWork, sidechainWork;
    if (upsample)
    {
        zeroNonFinite (mainBuffer.getArrayOfWritePointers(), c, n);
        zeroNonFinite (sidechainBuffer.getArrayOfWritePointers(), sidechainBuffer.getNumChannels(), n);
        juce::dsp::AudioBlock<double> mainBlock (mainBuffer);
        juce::dsp::AudioBlock<double> sidechainBlock (sidechainBuffer);
        mainWork = viewOf (mainOversampler->processSamplesUp (mainBlock), c, mainPointers);
        sidechainWork = viewOf (sidechainOversampler->processSamplesUp (sidechainBlock),
                                sidechainBuffer.getNumChannels(),
                                sidechainPointers);
    }
    else
    {
        mainWork.setDataToReferTo (mainBuffer.getArrayOfWritePointers(), c, n);
        sidechainWork.setDataToReferTo (sidechainBuffer.getArrayOfWritePointers(), sidechainBuffer.getNumChannels(), n);
    }
    const int workLength = mainWork.getNumSamples();

    // Dry copy for Master Mix, before the preamp. A mix held at 100 % passes the wet signal as it
    // is and needs none.
    const double mixTarget = std::isfinite (masterMix) ? masterMix : 1.0;
    const bool mixSteady = mixTarget == masterMixCurrent && std::isfinite (masterMixCurrent);
    mixDryBuffer.setSize (2, workLength, false, false, true);
    if (!scListen && !(mixSteady && mixTarget == 1.0))
        for (int ch = 0; ch < c; ++ch)
            mixDryBuffer.copyFrom (ch, 0, mainWork, ch, 0, workLength);

    if (s.preampMix > 0.0 && !bypass)
    {
        const auto* tuning = Preamp_Spice::find (spice);
        if (tuning != nullptr && tuning->gainBefore != 1.0)
            mainWork.applyGain (tuning->gainBefore);
        preamp.process (mainWork);
        if (tuning != nullptr && tuning->gainAfter != 1.0)
            mainWork.applyGain (tuning->gainAfter);
    }

    if (extSideChain != 0 && scListen)
        for (int ch = 0; ch < juce::jmin (c, sidechainWork.getNumChannels()); ++ch)
            juce::FloatVectorOperations::clip (
                sidechainWork.getWritePointer (ch), sidechainWork.getReadPointer (ch), -1.0, 1.0, workLength);

    compressor.process (mainWork, sidechainWork);

    if (!scListen)
    {
        const double m = mixTarget;
        juce::AudioBuffer<double> dry (mixDryBuffer.getArrayOfWritePointers(), c, workLength);
        if (!mixSteady)
        {
            const double start = std::isfinite (masterMixCurrent) ? masterMixCurrent : m;
            if (workLength > 0)
            {
                mainWork.applyGainRamp (0, workLength, start, m);
                dry.applyGainRamp (0, workLength, 1.0 - start, 1.0 - m);
            }
            masterMixCurrent = m;
            for (int ch = 0; ch < c; ++ch)
                mainWork.addFrom (ch, 0, dry, ch, 0, workLength);
        }
        else if (m != 1.0)
            mixSteadily (mainWork, dry, m);
    }

    if (upsample)
    {
        zeroNonFinite (mainWork.getArrayOfWritePointers(), c, workLength);
        juce::dsp::AudioBlock<double> outputBlock (mainBuffer);
        mainOversampler->processSamplesDown (outputBlock);
        mainBuffer.applyGain (oversamplingMakeUpGain);
    }

    outputView.setDataToReferTo (buffer.getArrayOfWritePointers(), c, n);

    // Noise and Analog Flavor run in single precision at the host rate.
    const bool flavourOn = s.analogFlavor >= 1;
    const bool singlePrecisionStage = !bypass && (flavourOn || noise > 0.0);
    if (!bypass)
    {
        flavourBuffer.setSize (2, n, false, false, true);
        juce::AudioBuffer<float> single (flavourBuffer.getArrayOfWritePointers(), c, n);
        if (singlePrecisionStage)
            for (int ch = 0; ch < c; ++ch)
            {
                const auto* src = outputView.getReadPointer (ch);
                auto* dst = single.getWritePointer (ch);
                for (int i = 0; i < n; ++i)
                    dst[i] = (float) src[i];
            }

        // The noise position keeps advancing at Noise 0; a silent block then changes nothing.
        if (!scListen)
        {
            const double level = noise * 0.01 * 0.05 * masterMix;
            noisePlayer.addTo (single, level);
        }
    }

    // A new flavour changes the latency: reported at the next block start.
    if (flavourConvolver.prepareBlock())
        pendingLatencyChange = true;

    if (flavourOn && active && n > 0)
    {
        juce::AudioBuffer<float> single (flavourBuffer.getArrayOfWritePointers(), c, n);
        flavourConvolver.process (single);
    }

    if (!bypass)
    {
        if (singlePrecisionStage)
            for (int ch = 0; ch < c; ++ch)
            {
                const auto* src = flavourBuffer.getReadPointer (ch);
                auto* dst = outputView.getWritePointer (ch);
                for (int i = 0; i < n; ++i)
                    dst[i] = (double) src[i];
            }
        if (!scListen)
            applyGainRamp (outputView, outputGainCurrent, s.outputGain);
    }

    if (metering)
        meterOutput (c, n);
}

void SignalPath::mixSteadily (juce::AudioBuffer<double>& wet, const juce::AudioBuffer<double>& dry, double m)
{
    // One pass of what scaling both and adding gives; at 0 % the wet signal counts as cleared
    // (an infinity in it must not turn into a NaN).
    const int length = wet.getNumSamples();
    for (int ch = 0; ch < wet.getNumChannels(); ++ch)
    {
        double* w = wet.getWritePointer (ch);
        const double* d = dry.getReadPointer (ch);
        if (m == 0.0)
            for (int i = 0; i < length; ++i)
                w[i] = 0.0 + d[i];
        else
        {
            const double dryGain = 1.0 - m;
            for (int i = 0; i < length; ++i)
                w[i] = w[i] * m + d[i] * dryGain;
        }
    }
}

template <typename Sample>
void SignalPath::processThroughWorkBuffer (juce::AudioBuffer<Sample>& block, bool bypassed)
{
    const int channels = juce::jmin (block.getNumChannels(), workBuffer.getNumChannels());
    const int numSamples = block.getNumSamples();
    const int chunkSize = juce::jmax (1, preparedBlockSize);

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int length = juce::jmin (chunkSize, numSamples - start);
        workBuffer.setSize (workBuffer.getNumChannels(), length, true, false, true);
        for (int ch = 0; ch < channels; ++ch)
        {
            const auto* src = block.getReadPointer (ch, start);
            auto* dst = workBuffer.getWritePointer (ch);
            for (int i = 0; i < length; ++i)
                dst[i] = (double) src[i];
        }

        juce::AudioBuffer<double> view (workBuffer.getArrayOfWritePointers(), channels, length);
        if (bypassed)
        {
            lookaheadDelay.push (view);
            bypassDelay.process (view);
        }
        else
        {
            process (view);
        }

        for (int ch = 0; ch < channels; ++ch)
        {
            const auto* src = workBuffer.getReadPointer (ch);
            auto* dst = block.getWritePointer (ch, start);
            for (int i = 0; i < length; ++i)
                dst[i] = (Sample) src[i];
        }
    }
}

void SignalPath::process (juce::AudioBuffer<float>& block) { processThroughWorkBuffer (block, false); }

// The main bus is delayed by the active path's latency; the lookahead line keeps receiving the
// input so that leaving the bypass replays no stale audio.
void SignalPath::processBypassed (juce::AudioBuffer<double>& mainBus, bool metering)
{
    juce::ScopedNoDenormals noDenormals;
    if (metering)
        fallMeters (mainBus.getNumSamples());
    processThroughWorkBuffer (mainBus, true);
}

void SignalPath::processBypassed (juce::AudioBuffer<float>& mainBus, bool metering)
{
    juce::ScopedNoDenormals noDenormals;
    if (metering)
        fallMeters (mainBus.getNumSamples());
    processThroughWorkBuffer (mainBus, true);
}
