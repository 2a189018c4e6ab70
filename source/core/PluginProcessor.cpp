#include "PluginProcessor.h"

namespace
{
int formatCodeFor (juce::AudioProcessor::WrapperType type)
{
    using P = juce::AudioProcessor;
    if (type == P::wrapperType_AAX)
        return 1;
    if (type == P::wrapperType_VST)
        return 2;
    if (type == P::wrapperType_VST3)
        return 3;
    if (type == P::wrapperType_AudioUnit)
        return 4;
    return 0;
}
} // namespace

//==============================================================================
juce::AudioProcessor::BusesProperties KQ_Plugin_Template::makeBusesProperties()
{
    return BusesProperties()
        .withInput ("Main In", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Main Out", juce::AudioChannelSet::stereo(), true)
        .withInput ("EXT-SC", juce::AudioChannelSet::stereo(), false);
}

KQ_Plugin_Template::KQ_Plugin_Template()
    : juce::AudioProcessor (makeBusesProperties())
    , apvts (*this, &undoManager, "Lumenite_Param", getParameterLayout())
{
    for (size_t i = 0; i < rawParameters.size(); ++i)
        rawParameters[i] = apvts.getRawParameterValue (ParamIds::all()[(int) i]);

    pluginFormat = formatCodeFor (juce::PluginHostType::jucePlugInClientCurrentWrapperType);

    setInitialBrowserState();

    const float readoutTimes[8]{0.3f, 0.3f, 30.0f, 30.0f, 0.3f, 0.3f, 20.0f, 20.0f};
    for (size_t i = 0; i < meterBallistics.size(); ++i)
        meterBallistics[i] = std::make_unique<Meter_Ballistics> (readoutTimes[i], 0.0f, 1.0f);

    using OS = juce::dsp::Oversampling<double>;
    mainOversampler = std::make_unique<OS> (2, 1, OS::filterHalfBandPolyphaseIIR, false, true);
    sidechainOversampler = std::make_unique<OS> (2, 1, OS::filterHalfBandPolyphaseIIR, false, false);

    flavourConvolver = std::make_unique<Analog_Flavor_Convolver>();
    compressor = std::make_unique<Compressor_Core> (pluginFormat);
    configureCompressorEngine();
    preamp = std::make_unique<Preamp_Stage>();
    lookaheadDelay = std::make_unique<Latency_Delay>();
    bypassDelay = std::make_unique<Latency_Delay>();
    noisePlayer = std::make_unique<Noise_Player>();

    auto reduction = std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ParamIds::reduction, 0},
        "Gain Reduction",
        juce::NormalisableRange<float> (0.0f, 1.0f),
        0.0f,
        juce::AudioParameterFloatAttributes().withCategory (
            juce::AudioProcessorParameter::compressorLimiterGainReductionMeter));
    hostGainReductionParameter = reduction.get();
    addParameter (reduction.release());

    addParameterListeners();
    swapAB();
}

KQ_Plugin_Template::~KQ_Plugin_Template()
{
    for (const auto& id : ParamIds::all())
        apvts.removeParameterListener (id, this);
}

void KQ_Plugin_Template::configureCompressorEngine()
{
    auto& engine = *compressor;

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

//==============================================================================
const juce::String KQ_Plugin_Template::getName() const { return ProductConstants::productName; }

void KQ_Plugin_Template::releaseResources() {}

bool KQ_Plugin_Template::supportsDoublePrecisionProcessing() const { return true; }

double KQ_Plugin_Template::getTailLengthSeconds() const { return 0.0; }

bool KQ_Plugin_Template::acceptsMidi() const { return false; }

bool KQ_Plugin_Template::producesMidi() const { return false; }

bool KQ_Plugin_Template::isMidiEffect() const { return false; }

bool KQ_Plugin_Template::hasEditor() const { return true; }

int KQ_Plugin_Template::getNumPrograms() { return 1; }

int KQ_Plugin_Template::getCurrentProgram() { return 0; }

void KQ_Plugin_Template::setCurrentProgram (int) {}

// Hosts and validators reject a program without a name.
const juce::String KQ_Plugin_Template::getProgramName (int) { return "Default"; }

void KQ_Plugin_Template::changeProgramName (int, const juce::String&) {}

bool KQ_Plugin_Template::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOut = layouts.getMainOutputChannelSet();
    if (mainOut != juce::AudioChannelSet::mono() && mainOut != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == mainOut;
}

int KQ_Plugin_Template::mainInputChannels() const
{
    return getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
}

//==============================================================================
void KQ_Plugin_Template::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const auto fs = sampleRate;
    const auto maxBlock = juce::jmax (1, maximumExpectedSamplesPerBlock);
    const auto channels = mainInputChannels();
    preparedBlockSize = maxBlock;

    // Later requests read the rate and block size back from the processor, so make sure they
    // are those announced here even when a caller skipped this step.
    setRateAndBufferSizeDetails (sampleRate, maxBlock);

    meterBallistics[0]->prepare (fs, true, 0.001, 1.2, 0.8);
    meterBallistics[1]->prepare (fs, true, 0.001, 1.2, 0.8);
    meterBallistics[2]->prepare (fs, true, 0.0, 0.0, 0.0);
    meterBallistics[3]->prepare (fs, true, 0.0, 0.0, 0.0);
    meterBallistics[4]->prepare (fs, true, 0.0, 4.0, 1.0);
    meterBallistics[5]->prepare (fs, true, 0.0, 4.0, 1.0);
    meterBallistics[6]->prepare (fs, false, 0.001, 0.2, 0.05);
    meterBallistics[7]->prepare (fs, false, 0.001, 0.2, 0.05);

    // Both oversamplers are initialised once for the largest block; switching oversampling
    // later only resets them.
    mainOversampler->reset();
    sidechainOversampler->reset();
    mainOversampler->initProcessing ((size_t) maxBlock);
    sidechainOversampler->initProcessing ((size_t) maxBlock);

    flavourConvolver->loadImpulseResponses (fs, channels, getTotalNumOutputChannels(), maxBlock);
    noisePlayer->load (fs, channels);

    // Every buffer and delay line is sized here for the largest case (20 ms lookahead, the
    // longest flavour latency, the oversampler's latency, the largest block doubled for
    // oversampling), so no later request allocates on the audio thread.
    const auto maxChannels = juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels(), 2);
    const int maxDelay = (int) std::ceil (maxLookaheadSeconds * fs) + Analog_Flavor_Convolver::maxLatencySamples +
                         (int) std::ceil (mainOversampler->getLatencyInSamples()) + 1;
    lookaheadDelay->reserve (maxDelay, maxBlock, 2);
    bypassDelay->reserve (maxDelay, maxBlock, 2);
    lookaheadDelay->configure (0.0, parameterCache.lookaheadSeconds.load(), (int) fs, maxBlock, channels);
    lookaheadChanged = false;

    workBuffer.setSize (maxChannels, maxBlock, false, true, false);
    sidechainCopy.setSize (2, 2 * maxBlock, false, true, false);
    mixDryBuffer.setSize (2, 2 * maxBlock, false, true, false);
    flavourBuffer.setSize (2, maxBlock, false, true, false);
    preamp->reserve (2, 2 * maxBlock);
    compressor->reserve (2, 2 * maxBlock);

    flavourConvolver->currentFlavour.store (parameterCache.analogFlavor.load());
    flavourConvolver->reloadPending.store (true);

    // No block runs during prepareToPlay: push and apply everything now, so the first
    // block does not repeat it.
    pushAllParameters();
    applyPendingChanges();
    latencyReporter.handOver(); // hosts read the latency right after this call
    parametersDirty = false;

    inputGainCurrent = inputGainTarget.load();
    outputGainCurrent = outputGainTarget.load();
    masterMixCurrent = parameterCache.masterMix.load();
    preamp->driveCurrent = preamp->drive;
    preamp->wetGainCurrent = preamp->mix;
    preamp->dryGainCurrent = preamp->mix;
    compressor->startRampsAtTargets();
    panelRefreshPending = true;
}

//==============================================================================
namespace
{
// A view of samples [start, start + length) of every channel of a buffer.
template <typename Sample>
juce::AudioBuffer<Sample> chunkOf (juce::AudioBuffer<Sample>& buffer, int start, int length, Sample** pointers)
{
    const int channels = juce::jmin (buffer.getNumChannels(), 32);
    for (int ch = 0; ch < channels; ++ch)
        pointers[ch] = buffer.getWritePointer (ch, start);
    return juce::AudioBuffer<Sample> (pointers, channels, length);
}
} // namespace

void KQ_Plugin_Template::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();
    const int chunkSize = juce::jmax (1, preparedBlockSize);
    if (numSamples <= chunkSize)
    {
        processDsp (buffer);
        return;
    }

    // Hosts may send longer blocks than announced: process them in prepared-size chunks.
    double* pointers[32];
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        auto chunk = chunkOf (buffer, start, juce::jmin (chunkSize, numSamples - start), pointers);
        processDsp (chunk);
    }
}

template <typename Sample>
void KQ_Plugin_Template::copyIntoWorkBuffer (const juce::AudioBuffer<Sample>& source,
                                             int start,
                                             int channels,
                                             int length)
{
    workBuffer.setSize (workBuffer.getNumChannels(), length, true, false, true);
    for (int ch = 0; ch < channels; ++ch)
    {
        const auto* src = source.getReadPointer (ch, start);
        auto* dst = workBuffer.getWritePointer (ch);
        for (int i = 0; i < length; ++i)
            dst[i] = (double) src[i];
    }
}

template <typename Sample>
void KQ_Plugin_Template::copyFromWorkBuffer (juce::AudioBuffer<Sample>& destination,
                                             int start,
                                             int channels,
                                             int length) const
{
    for (int ch = 0; ch < channels; ++ch)
    {
        const auto* src = workBuffer.getReadPointer (ch);
        auto* dst = destination.getWritePointer (ch, start);
        for (int i = 0; i < length; ++i)
            dst[i] = (Sample) src[i];
    }
}

void KQ_Plugin_Template::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numChannels = juce::jmin (buffer.getNumChannels(), workBuffer.getNumChannels());
    const int numSamples = buffer.getNumSamples();
    const int chunkSize = juce::jmax (1, preparedBlockSize);

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int n = juce::jmin (chunkSize, numSamples - start);
        copyIntoWorkBuffer (buffer, start, numChannels, n);
        juce::AudioBuffer<double> view (workBuffer.getArrayOfWritePointers(), numChannels, n);
        processDsp (view);
        copyFromWorkBuffer (buffer, start, numChannels, n);
    }
}

void KQ_Plugin_Template::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processBypassed (buffer);
}

void KQ_Plugin_Template::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processBypassed (buffer);
}

template <typename Sample>
void KQ_Plugin_Template::processBypassed (juce::AudioBuffer<Sample>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();

    if (editorShowing.load (std::memory_order_relaxed) == 1)
    {
        const double silence = 0.0;
        for (size_t i : {0u, 2u, 4u, 6u})
            meterBallistics[i]->process (silence, silence, n);
        meterBallistics[7]->gainLeft.store (1.0, std::memory_order_relaxed);
        meterBallistics[7]->gainRight.store (1.0, std::memory_order_relaxed);
        for (size_t i : {1u, 3u, 5u, 7u})
            meterBallistics[i]->process (silence, silence, n);
    }

    // Delay the main bus by the active path's latency and write it back into the main-bus
    // channels of the host buffer; any sidechain channels are left alone. The lookahead
    // line keeps receiving the input so that leaving the bypass replays no stale audio.
    auto mainBus = getBusBuffer (buffer, true, 0);
    const int channels = juce::jmin (mainBus.getNumChannels(), workBuffer.getNumChannels());
    const int chunkSize = juce::jmax (1, preparedBlockSize);

    for (int start = 0; start < n; start += chunkSize)
    {
        const int length = juce::jmin (chunkSize, n - start);
        copyIntoWorkBuffer (mainBus, start, channels, length);
        juce::AudioBuffer<double> view (workBuffer.getArrayOfWritePointers(), channels, length);
        lookaheadDelay->push (view);
        bypassDelay->process (view);
        copyFromWorkBuffer (mainBus, start, channels, length);
    }
}

template void KQ_Plugin_Template::processBypassed (juce::AudioBuffer<float>&);
template void KQ_Plugin_Template::processBypassed (juce::AudioBuffer<double>&);

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new KQ_Plugin_Template(); }
