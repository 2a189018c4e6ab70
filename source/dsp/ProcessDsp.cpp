// The block routine: the whole signal path for one host block, in double precision.
#include "core/PluginProcessor.h"
#include "dsp/Sample_Guard.h"

#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// Ramps linearly from current to target over the block when the gain changed, otherwise
// applies the constant gain. The start value always takes the target.
void applyGainRamp (juce::AudioBuffer<double>& buffer, double& current, double target)
{
    // A non-finite target becomes silence; a non-finite current jumps straight to the target
    // without a ramp. Example: current 1.0 and target 0.5 over 512 samples ramp down through the
    // block and leave current at 0.5, so the next block applies a constant 0.5.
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
    // The returned buffer refers to the oversampler's channel memory through pointers, which must
    // outlive it; processDsp keeps them on its stack for the whole block.
    return juce::AudioBuffer<double> (pointers, channels, (int) block.getNumSamples());
}

// Keeps a NaN or infinite level out of the meters and raw level values.
double finiteOrZero (double x) { return std::isfinite (x) ? x : 0.0; }
} // namespace

void KQ_Plugin_Template::routeBuses (juce::AudioBuffer<double>& buffer, int c, int extSideChain)
{
    // mainBuffer refers to the host's first c channels in place, so what is written to it is the
    // output.
    mainBuffer.setDataToReferTo (buffer.getArrayOfWritePointers(), c, buffer.getNumSamples());

    const int n = buffer.getNumSamples();
    const auto mainLayout = c == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    const auto* sidechainBus = getBus (true, 1);
    const auto sidechainLayout = sidechainBus != nullptr ? sidechainBus->getCurrentLayout() : juce::AudioChannelSet();
    const bool layoutMatches = sidechainLayout == mainLayout;
    // An absent or disabled sidechain bus counts as no channels; available further limits it to
    // the channels the host buffer has past the bus's first index.
    const int sidechainChannels = sidechainBus != nullptr && sidechainBus->isEnabled() ? sidechainLayout.size() : 0;
    const int firstSidechainChannel = getChannelIndexInProcessBlockBuffer (true, 1, 0);
    const int available =
        juce::jmax (0, juce::jmin (sidechainChannels, buffer.getNumChannels() - firstSidechainChannel));

    // Refers to the bus in place when it carries channelsWanted channels, otherwise fills
    // sidechainCopy with the bus's first channel repeated.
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

    // Diagnostics code: 1 or 4 for the internal key with matching or differing layouts, 2 or 5 for
    // the external key, 6 for an external request with no channels; a stereo main path stores it
    // times 11, so 2 becomes 22.
    int code = 0;
    if (extSideChain == 0)
    {
        // The detector gets its own copy of the main path (taken after the input gain).
        sidechainCopy.setSize (2, n, false, false, true);
        // Left unfilled here: processDsp copies mainBuffer into it after the input gain.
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
            // Example: a stereo sidechain with both channels present keys a mono main path from
            // its second channel; with only one present, from its first.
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

    diagnosticsCode.store (c == 2 ? code * 11 : code, relaxed);
}

namespace
{
struct BlockLevels
{
    double peakLeft, peakRight, rmsLeft, rmsRight;
};

// Peak and RMS of the first one or two channels over the whole block; a mono block reads
// the same on both sides.
BlockLevels measure (const juce::AudioBuffer<double>& buffer, int channels, int n)
{
    // Reads channel 0 always and channel 1 only for stereo; the buffer must hold at least that
    // many channels of n samples.
    BlockLevels levels{};
    levels.peakLeft = finiteOrZero (buffer.getMagnitude (0, 0, n));
    levels.rmsLeft = finiteOrZero (buffer.getRMSLevel (0, 0, n));
    levels.peakRight = channels == 2 ? finiteOrZero (buffer.getMagnitude (1, 0, n)) : levels.peakLeft;
    levels.rmsRight = channels == 2 ? finiteOrZero (buffer.getRMSLevel (1, 0, n)) : levels.rmsLeft;
    return levels;
}
} // namespace

// Input side: raw levels 0..3 and the even meter objects.
void KQ_Plugin_Template::meterInput (int c, int n)
{
    // Called from processDsp after the input gain and the lookahead delay, so it measures
    // mainBuffer as those leave it.
    const auto l = measure (mainBuffer, c, n);
    rawLevels[0].store (l.peakLeft, relaxed);
    rawLevels[1].store (l.peakRight, relaxed);
    rawLevels[2].store (l.rmsLeft, relaxed);
    rawLevels[3].store (l.rmsRight, relaxed);
    meterBallistics[0]->process (l.peakLeft, l.peakRight, n);
    meterBallistics[2]->process (l.rmsLeft, l.rmsRight, n);
    meterBallistics[4]->process (l.peakLeft, l.peakRight, n);
    meterBallistics[6]->process (l.peakLeft, l.peakRight, n);
}

// Output side: raw levels 4..7, the gain reduction and the odd meter objects.
void KQ_Plugin_Template::meterOutput (int c, int n)
{
    const auto l = measure (outputView, c, n);
    rawLevels[4].store (l.peakLeft, relaxed);
    rawLevels[5].store (l.peakRight, relaxed);
    rawLevels[6].store (l.rmsLeft, relaxed);
    rawLevels[7].store (l.rmsRight, relaxed);

    // A mono path reports the left gain on both sides; both gains are stored before object 7
    // processes this block's peaks.
    const double gainL = compressor->publishedGainLeft.load (relaxed);
    const double gainR = c == 2 ? compressor->publishedGainRight.load (relaxed) : gainL;
    meterBallistics[7]->gainLeft.store (gainL, relaxed);
    meterBallistics[7]->gainRight.store (gainR, relaxed);

    meterBallistics[1]->process (l.peakLeft, l.peakRight, n);
    meterBallistics[3]->process (l.rmsLeft, l.rmsRight, n);
    meterBallistics[5]->process (l.peakLeft, l.peakRight, n);
    meterBallistics[7]->process (l.peakLeft, l.peakRight, n);
}

void KQ_Plugin_Template::processDsp (juce::AudioBuffer<double>& buffer)
{
    // Flushes denormals for the whole block routine, restored when it returns.
    juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    // c counts the main channels, at most 2; output channels from c up are cleared first.
    const int c = juce::jmin (mainInputChannels(), buffer.getNumChannels(), 2);

    for (int ch = c; ch < getTotalNumOutputChannels() && ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, n);

    // The flag is cleared before the push, so a change arriving during the push sets it again and
    // is pushed next block.
    if (parametersDirty.exchange (false, std::memory_order_acq_rel))
        pushAllParameters();
    applyPendingChanges();

    // Nothing is routed before prepareToPlay has sized the buffers, nor without a main bus.
    if (c < 1 || preparedBlockSize <= 0)
        return;

    // Each parameter is loaded once, so every later stage in the block sees the same value of it.
    const auto& cache = parameterCache;
    const bool bypass = cache.bypass.load (relaxed);
    const bool scListen = cache.scListen.load (relaxed);
    const int extSideChain = cache.extSideChain.load (relaxed);
    const bool overSampling = cache.overSampling.load (relaxed);
    const int spice = cache.preampSpice.load (relaxed);
    const double preampMix = cache.preampMix.load (relaxed);
    const double masterMix = cache.masterMix.load (relaxed);
    const int flavour = cache.analogFlavor.load (relaxed);
    const double noise = cache.noise.load (relaxed);
    const bool active = !bypass && !scListen;
    const bool meters = editorShowing.load (relaxed) == 1;

    routeBuses (buffer, c, extSideChain);

    // The bypass line always receives the input, and is read only while bypassed, so
    // engaging Bypass never replays stale audio.
    if (bypass)
        bypassDelay->process (mainBuffer);
    else
        bypassDelay->push (mainBuffer);

    // While inactive, inputGainCurrent keeps its last value, so the first active block ramps from
    // there.
    if (active)
        applyGainRamp (mainBuffer, inputGainCurrent, inputGainTarget.load (relaxed));

    // The internal key is copied here, after the input gain but before the lookahead delay, so the
    // detector sees the main signal ahead of the delayed main path.
    if (extSideChain == 0)
        for (int ch = 0; ch < c; ++ch)
            sidechainBuffer.copyFrom (ch, 0, mainBuffer, ch, 0, n);

    // A new lookahead is taken up here, at the start of a block, with the prepared block size and
    // the current channel count.
    if (lookaheadChanged.exchange (false, std::memory_order_acq_rel))
        lookaheadDelay->configure (
            0.0, cache.lookaheadSeconds.load (std::memory_order_acquire), (int) getSampleRate(), preparedBlockSize, c);
    // Inactive blocks still feed the line through push, in the same way as the bypass line.
    if (active)
        lookaheadDelay->process (mainBuffer);
    else
        lookaheadDelay->push (mainBuffer);

    compressor->meteringActive = meters;
    if (meters)
        meterInput (c, n);

    // Oversampling
    const bool upsample = overSampling && !bypass && n > 0;
    // Upsampled work buffers refer to the oversamplers' storage through these arrays; otherwise
    // they refer to mainBuffer and sidechainBuffer in place.
    double* mainPointers[2]{};
    double* sidechainPointers[2]{};
    juce::AudioBuffer<double> mainWork, sidechainWork;
    if (upsample)
    {
        // Both buffers pass through zeroNonFinite before the oversamplers' filters see them.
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
    // The length at the working rate, longer than n when upsampled.
    const int workLength = mainWork.getNumSamples();

    // Dry copy for Master Mix, before the preamp
    mixDryBuffer.setSize (2, workLength, false, false, true);
    // Only the first c channels are copied; the buffer is sized for two and reuses its memory
    // where it can.
    for (int ch = 0; ch < c; ++ch)
        mixDryBuffer.copyFrom (ch, 0, mainWork, ch, 0, workLength);

    if (preampMix > 0.0 && !bypass)
    {
        // These gains repeat the gainBefore and gainAfter columns of Preamp_Spice::tunings in
        // choice order, so a change to one table needs the same change here.
        if (spice == 2 || spice == 3 || spice == 4)
            mainWork.applyGain (1.259);
        preamp->process (mainWork);
        static constexpr double postGains[]{0.8913, 1.0, 0.55, 0.85, 0.77, 1.0};
        if (spice >= 0 && spice < 6 && postGains[spice] != 1.0)
            mainWork.applyGain (postGains[spice]);
    }

    // When listening to an external key, the key is clipped in place to -1..1 before the
    // compressor.
    if (extSideChain != 0 && scListen)
        for (int ch = 0; ch < juce::jmin (c, sidechainWork.getNumChannels()); ++ch)
            juce::FloatVectorOperations::clip (
                sidechainWork.getWritePointer (ch), sidechainWork.getReadPointer (ch), -1.0, 1.0, workLength);

    compressor->process (mainWork, sidechainWork);

    if (!scListen)
    {
        // Example: masterMixCurrent 1.0 and m 0.5 ramp the processed path from 1 to 0.5 and the
        // dry copy from 0 to 0.5 across the block; a non-finite current starts both ramps at m,
        // making them constant.
        const double m = std::isfinite (masterMix) ? masterMix : 1.0;
        // Views only the first c channels of mixDryBuffer.
        juce::AudioBuffer<double> dry (mixDryBuffer.getArrayOfWritePointers(), c, workLength);
        if (m != masterMixCurrent || !std::isfinite (masterMixCurrent))
        {
            const double start = std::isfinite (masterMixCurrent) ? masterMixCurrent : m;
            if (workLength > 0)
            {
                mainWork.applyGainRamp (0, workLength, start, m);
                dry.applyGainRamp (0, workLength, 1.0 - start, 1.0 - m);
            }
            masterMixCurrent = m;
        }
        else
        {
            mainWork.applyGain (m);
            dry.applyGain (1.0 - m);
        }
        for (int ch = 0; ch < c; ++ch)
            mainWork.addFrom (ch, 0, dry, ch, 0, workLength);
    }

    if (upsample)
    {
        // The downsampler writes the host-rate result back into mainBuffer, that is the host's
        // channels, before the make-up gain.
        zeroNonFinite (mainWork.getArrayOfWritePointers(), c, workLength);
        juce::dsp::AudioBlock<double> outputBlock (mainBuffer);
        mainOversampler->processSamplesDown (outputBlock);
        mainBuffer.applyGain (oversamplingMakeUpGain);
    }

    // outputView covers the same host channels as mainBuffer; the stages after this work through
    // it at the host rate.
    outputView.setDataToReferTo (buffer.getArrayOfWritePointers(), c, n);

    // Noise and Analog Flavor run in single precision at the host rate.
    const bool flavourOn = flavour >= 1;
    // The float copies are made only when noise or flavour need them.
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
            // Example: Noise 50 with Master Mix 1 gives 50 x 0.01 x 0.05 x 1 = 0.025.
            const double level = noise * 0.01 * 0.05 * masterMix;
            noisePlayer->addTo (single, level);
        }
    }

    // Called every block, even with the flavour off; a true result has the plugin's latency
    // recomputed.
    if (flavourConvolver->prepareBlock())
        updateLatency();

    // The convolver runs only while active with Analog Flavor on.
    if (flavourOn && active && n > 0)
    {
        juce::AudioBuffer<float> single (flavourBuffer.getArrayOfWritePointers(), c, n);
        flavourConvolver->process (single);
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
        // Like Master Mix, the output gain is skipped while listening to the sidechain, so
        // outputGainCurrent holds its value.
        if (!scListen)
            applyGainRamp (outputView, outputGainCurrent, outputGainTarget.load (relaxed));
    }

    if (meters)
        meterOutput (c, n);

    if (pluginFormat == 1 && hostGainReductionParameter != nullptr)
    {
        // Example: published gains 0.8 and 0.6 report 1 - 0.6 = 0.4, the deeper of the two
        // reductions.
        const double gain =
            juce::jmin (compressor->publishedGainLeft.load (relaxed), compressor->publishedGainRight.load (relaxed));
        hostGainReductionParameter->setValueNotifyingHost ((float) (1.0 - gain));
    }
}
