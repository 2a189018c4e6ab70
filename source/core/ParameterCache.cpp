// The parameter cache: how parameter values reach the engines.
//
// Hosts change parameters from any thread while blocks run. Off the audio thread only the
// cache (atomics) is written and a request flag raised; the audio thread applies every
// pending request at the start of its next block, before any stage runs.
#include "PluginProcessor.h"

#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

double dbToGain (double db) { return db > -100.0 ? std::pow (10.0, db * 0.05) : 0.0; }

} // namespace

// Every parameter is listened to, so host automation reaches the engines with no editor open.
void KQ_Plugin_Template::addParameterListeners()
{
    for (const auto& id : ParamIds::all())
        apvts.addParameterListener (id, this);
}

float KQ_Plugin_Template::rawValue (const char* id) const
{
    return rawParameters[(size_t) ParamIds::all().indexOf (id)]->load (relaxed);
}

void KQ_Plugin_Template::setLookahead (double seconds)
{
    // The time is published before its flag, so the audio thread never configures an old time.
    if (parameterCache.lookaheadSeconds.exchange (seconds, std::memory_order_acq_rel) != seconds)
        lookaheadChanged.store (true, std::memory_order_release);
    updateLatency();
}

void KQ_Plugin_Template::storeInputGain (double db)
{
    parameterCache.inputDb.store (db, relaxed);
    inputGainTarget.store (dbToGain (db), relaxed);
}

void KQ_Plugin_Template::storeOutputGain (double db)
{
    parameterCache.outputDb.store (db, relaxed);
    outputGainTarget.store (dbToGain (db), relaxed);
}

void KQ_Plugin_Template::parameterChanged (const juce::String& id, float newValue)
{
    using namespace ParamIds;
    auto& c = parameterCache;
    const double v = newValue;
    const bool flag = newValue != 0.0f;

    if (id == compMode)
    {
        c.compMode.store ((int) v, relaxed);
        updateCompressorParameters();
    }
    else if (id == preampSpice)
    {
        updatePreamp ((int) v);
    }
    else if (id == glueMagic)
    {
        c.glueMagic.store ((int) v, relaxed);
        updateCompressorParameters();
    }
    else if (id == input)
    {
        storeInputGain (v);
    }
    else if (id == scFilter)
    {
        c.scFilter.store (v, relaxed);
        updateCompressorParameters();
    }
    else if (id == threshold)
    {
        c.threshold.store (v, relaxed);
        updateCompressorParameters();
        thresholdCurveDirty = true;
    }
    else if (id == ratio)
    {
        c.ratio.store (v, relaxed);
        updateCompressorParameters();
        ratioCurveDirty = true;
    }
    else if (id == attack)
    {
        c.attack.store (v, relaxed);
        updateCompressorParameters();
    }
    else if (id == release)
    {
        c.release.store (v, relaxed);
        updateCompressorParameters();
    }
    else if (id == autoAttack)
    {
        c.autoAttack.store (flag, relaxed);
        updateCompressorParameters();
    }
    else if (id == autoRelease)
    {
        c.autoRelease.store (flag, relaxed);
        updateCompressorParameters();
    }
    else if (id == punch)
    {
        c.punch.store (v, relaxed);
        updateCompressorParameters();
    }
    else if (id == groove)
    {
        c.groove.store (v, relaxed);
        updateCompressorParameters();
    }
    else if (id == imager)
    {
        c.imager.store (v, relaxed);
        updateCompressorParameters();
    }
    else if (id == output)
    {
        storeOutputGain (v);
    }
    else if (id == preampMix)
    {
        c.preampMix.store (v * 0.01, relaxed);
        updatePreamp (c.preampSpice.load (relaxed));
    }
    else if (id == glueMix)
    {
        c.glueMix.store (v, relaxed);
        updateCompressorParameters();
    }
    else if (id == masterMix)
    {
        c.masterMix.store (v * 0.01, relaxed);
    }
    else if (id == knee)
    {
        c.knee.store (v, relaxed);
        updateCompressorParameters();
        kneeCurveDirty = true;
    }
    else if (id == peakRms)
    {
        c.peakRms.store (v, relaxed);
        updateCompressorParameters();
    }
    else if (id == range)
    {
        c.range.store (v, relaxed);
        updateCompressorParameters();
    }
    else if (id == noise)
    {
        c.noise.store (v, relaxed);
    }
    else if (id == autoGain)
    {
        c.autoGain.store (flag, relaxed);
        updateCompressorParameters();
    }
    else if (id == feedBack)
    {
        c.feedBack.store ((int) v, relaxed);
        updateCompressorParameters();
    }
    else if (id == msMode)
    {
        setMsMode (flag);
    }
    else if (id == analogFlavor)
    {
        setAnalogFlavor ((int) v);
    }
    else if (id == extSideChain)
    {
        c.extSideChain.store ((int) v, relaxed);
        updateCompressorParameters();
    }
    else if (id == scListen)
    {
        c.scListen.store (flag, relaxed);
        updateCompressorParameters();
    }
    else if (id == lookaheadTime)
    {
        setLookahead (v * 0.001);
    }
    else if (id == overSampling)
    {
        setOversampling (flag);
    }
    else if (id == bypass)
    {
        c.bypass.store (flag, relaxed);
        updateCompressorParameters();
    }
    else if (id == stereoLink)
    {
        c.stereoLink.store (flag || mainInputChannels() == 1, relaxed);
        updateCompressorParameters();
    }
}

void KQ_Plugin_Template::pushAllParameters()
{
    using namespace ParamIds;
    auto& c = parameterCache;
    auto value = [this] (const char* id) { return (double) rawValue (id); };
    auto flag = [&] (const char* id) { return value (id) != 0.0; };

    c.compMode.store ((int) value (compMode), relaxed);
    updatePreamp ((int) value (preampSpice));
    setAnalogFlavor ((int) value (analogFlavor));
    c.glueMagic.store ((int) value (glueMagic), relaxed);
    c.extSideChain.store ((int) value (extSideChain), relaxed);
    storeInputGain (value (input));
    c.scFilter.store (value (scFilter), relaxed);
    c.scListen.store (flag (scListen), relaxed);
    c.threshold.store (value (threshold), relaxed);
    thresholdCurveDirty = true;
    c.ratio.store (value (ratio), relaxed);
    ratioCurveDirty = true;
    c.attack.store (value (attack), relaxed);
    c.release.store (value (release), relaxed);
    c.autoAttack.store (flag (autoAttack), relaxed);
    c.autoRelease.store (flag (autoRelease), relaxed);
    c.punch.store (value (punch), relaxed);
    c.groove.store (value (groove), relaxed);
    c.imager.store (value (imager), relaxed);
    storeOutputGain (value (output));
    c.preampMix.store (value (preampMix) * 0.01, relaxed);
    updatePreamp (c.preampSpice.load (relaxed));
    c.glueMix.store (value (glueMix), relaxed);
    c.masterMix.store (value (masterMix) * 0.01, relaxed);
    setLookahead (value (lookaheadTime) * 0.001);
    c.knee.store (value (knee), relaxed);
    kneeCurveDirty = true;
    c.peakRms.store (value (peakRms), relaxed);
    c.range.store (value (range), relaxed);
    c.noise.store (value (noise), relaxed);
    c.autoGain.store (flag (autoGain), relaxed);
    c.feedBack.store ((int) value (feedBack), relaxed);
    setMsMode (flag (msMode));
    c.stereoLink.store (flag (stereoLink) || mainInputChannels() == 1, relaxed);
    setOversampling (flag (overSampling));
    c.bypass.store (flag (bypass), relaxed);
    updateCompressorParameters();
}

void KQ_Plugin_Template::updateCompressorParameters()
{
    compressorUpdatePending.store (true, std::memory_order_release);
}

void KQ_Plugin_Template::updatePreamp (const int& spice)
{
    parameterCache.preampSpice.store (spice, relaxed);
    preampUpdatePending.store (true, std::memory_order_release);
}

void KQ_Plugin_Template::setMsMode (const bool& on)
{
    parameterCache.msMode.store (on, relaxed);
    msModePending.store (true, std::memory_order_release);
    updateCompressorParameters();
}

void KQ_Plugin_Template::updateLatency() { latencyUpdatePending.store (true, std::memory_order_release); }

void KQ_Plugin_Template::setOversampling (const bool& on)
{
    parameterCache.overSampling.store (on, relaxed);
    oversamplingPending.store (true, std::memory_order_release);
}

void KQ_Plugin_Template::setAnalogFlavor (int flavour)
{
    parameterCache.analogFlavor.store (flavour, relaxed);
    flavourConvolver->requestedFlavour.store (flavour, relaxed);
}

//==============================================================================
void KQ_Plugin_Template::applyPendingChanges()
{
    constexpr auto take = std::memory_order_acq_rel;
    if (oversamplingPending.exchange (false, take))
        applyOversampling();
    if (msModePending.exchange (false, take))
        applyMsMode();
    if (preampUpdatePending.exchange (false, take))
        applyPreamp();
    if (compressorUpdatePending.exchange (false, take))
        applyCompressorParameters();
    if (latencyUpdatePending.exchange (false, take))
        applyLatency();
}

void KQ_Plugin_Template::applyCompressorParameters()
{
    const auto& c = parameterCache;
    compressor->setParameters ((float) c.threshold.load (relaxed),
                               (float) c.ratio.load (relaxed),
                               (float) c.attack.load (relaxed),
                               (float) c.release.load (relaxed),
                               (float) c.knee.load (relaxed),
                               (float) c.peakRms.load (relaxed),
                               (float) c.range.load (relaxed),
                               c.compMode.load (relaxed),
                               (float) c.punch.load (relaxed),
                               (float) c.groove.load (relaxed),
                               c.scListen.load (relaxed),
                               (int32_t) c.scFilter.load (relaxed),
                               c.autoGain.load (relaxed),
                               c.feedBack.load (relaxed),
                               c.msMode.load (relaxed),
                               c.stereoLink.load (relaxed),
                               c.glueMagic.load (relaxed),
                               (float) c.glueMix.load (relaxed),
                               (float) c.imager.load (relaxed),
                               c.bypass.load (relaxed),
                               c.autoAttack.load (relaxed),
                               c.autoRelease.load (relaxed),
                               c.extSideChain.load (relaxed) != 0);
}

void KQ_Plugin_Template::applyPreamp()
{
    const int spice = parameterCache.preampSpice.load (relaxed);
    const double m = parameterCache.preampMix.load (relaxed);
    const auto analogMakeup = [] (double d) { return (float) dbToGain (-0.5 * d); };

    switch (spice)
    {
        case 0:
            preampType = -1;
            preampDrive = 2.5;
            preampMakeupGain = 1.0f;
            preampMakeupOn = false;
            preamp->wetFactor = 0.5;
            preamp->dryFactor = 0.5;
            break;
        case 1:
        {
            const double d = (4.0 * m + 1.0) * 0.4;
            preampType = 12;
            preampDrive = d;
            preampMakeupGain = analogMakeup (d);
            preampMakeupOn = true;
            preamp->wetFactor = 1.0;
            preamp->dryFactor = 1.0;
            break;
        }
        case 2:
            preampType = -4;
            preampDrive = 1.0;
            preampMakeupGain = 1.0f;
            preampMakeupOn = false;
            preamp->wetFactor = 0.8;
            preamp->dryFactor = 0.8;
            break;
        case 3:
            preampType = -3;
            preampDrive = 1.0;
            preampMakeupGain = 1.0f;
            preampMakeupOn = false;
            preamp->wetFactor = 1.0;
            preamp->dryFactor = 0.5;
            break;
        case 4:
            preampType = -2;
            preampDrive = 1.0;
            preampMakeupGain = 1.0f;
            preampMakeupOn = false;
            preamp->wetFactor = 0.9;
            preamp->dryFactor = 0.9;
            break;
        case 5:
            preampType = 6;
            preampDrive = 1.0;
            preampMakeupGain = analogMakeup ((4.0 * m + 1.0) * 0.4);
            preampMakeupOn = true;
            preamp->wetFactor = 1.0;
            preamp->dryFactor = 1.0;
            break;
        default:
            break;
    }

    preamp->setType (preampType, preampDrive, m, (double) preampMakeupGain, preampMakeupOn);
}

void KQ_Plugin_Template::applyMsMode()
{
    // Sum-before-rectify of the Modern detectors is on exactly when MS Mode is off.
    compressor->setSumBeforeRectify (!parameterCache.msMode.load (relaxed));
}

void KQ_Plugin_Template::applyLatency()
{
    const int flavour = flavourConvolver->currentFlavour.load (relaxed);
    const int irLatency = flavourConvolver->irLatency.load (relaxed);
    const bool os = parameterCache.overSampling.load (relaxed);
    const int osLatency = (int) std::lround (mainOversampler->getLatencyInSamples());

    const int base = (flavour >= 1 ? irLatency : 0) + (os ? osLatency : 0);
    baseLatency.store (base, relaxed);

    const double seconds = parameterCache.lookaheadSeconds.load (std::memory_order_acquire);
    const double fs = getSampleRate();
    const int total = (int) (seconds * fs + base);
    latencySamples.store (total, relaxed);

    bypassDelay->configure ((double) base, seconds, (int) fs, preparedBlockSize, mainInputChannels());

    latencyReporter.report (total);
}

void KQ_Plugin_Template::applyOversampling()
{
    mainOversampler->reset();
    sidechainOversampler->reset();

    const bool on = parameterCache.overSampling.load (relaxed);
    const double fs = getSampleRate();
    const double rate = on ? (double) (int) ((double) mainOversampler->getOversamplingFactor() * fs) : fs;
    const int channels = mainInputChannels();
    compressor->prepare (rate, channels);
    preamp->prepare (rate, channels);
    latencyUpdatePending.store (true, std::memory_order_release); // applied last in this round
}
