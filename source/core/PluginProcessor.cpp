#include "PluginProcessor.h"

#include "gui/editor/PluginEditor.h"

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

juce::AudioProcessorEditor* KQ_Plugin_Template::createEditor() { return new KQ_Plugin_Template_Editor (*this); }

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

    meterBallistics[0]->prepare (fs, true, 0.001, 1.2, 0.8);
    meterBallistics[1]->prepare (fs, true, 0.001, 1.2, 0.8);
    meterBallistics[2]->prepare (fs, true, 0.0, 0.0, 0.0);
    meterBallistics[3]->prepare (fs, true, 0.0, 0.0, 0.0);
    meterBallistics[4]->prepare (fs, true, 0.0, 4.0, 1.0);
    meterBallistics[5]->prepare (fs, true, 0.0, 4.0, 1.0);
    meterBallistics[6]->prepare (fs, false, 0.001, 0.2, 0.05);
    meterBallistics[7]->prepare (fs, false, 0.001, 0.2, 0.05);

    mainOversampler->reset();
    sidechainOversampler->reset();
    mainOversampler->initProcessing ((size_t) maxBlock);
    sidechainOversampler->initProcessing ((size_t) maxBlock);

    flavourConvolver->loadImpulseResponses (fs, channels, getTotalNumOutputChannels(), maxBlock);
    noisePlayer->load (fs, channels);
    lookaheadDelay->configure (0.0, parameterCache.lookaheadSeconds.load(), (int) fs, maxBlock, channels);

    // Buffers of the block routine, sized once here so no block allocates.
    const auto totalChannels = juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels(), 2);
    workBuffer.setSize (totalChannels, maxBlock, false, true, false);

    flavourConvolver->currentFlavour.store (parameterCache.analogFlavor.load());
    flavourConvolver->reloadPending.store (true);

    // No block runs during prepareToPlay: push and apply everything now, so the first
    // block does not repeat it.
    pushAllParameters();
    applyPendingChanges();
    parametersDirty = false;

    inputGainCurrent = inputGainTarget.load();
    outputGainCurrent = outputGainTarget.load();
    masterMixCurrent = parameterCache.masterMix.load();
    panelRefreshPending = true;
}

//==============================================================================
void KQ_Plugin_Template::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&) { processDsp (buffer); }

void KQ_Plugin_Template::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();
    const auto chunkSize = juce::jmax (1, preparedBlockSize);

    // Hosts may send longer blocks than announced: process them in prepared-size chunks.
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto n = juce::jmin (chunkSize, numSamples - start);
        workBuffer.setSize (juce::jmax (numChannels, workBuffer.getNumChannels()), n, true, false, true);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto* src = buffer.getReadPointer (ch, start);
            auto* dst = workBuffer.getWritePointer (ch);
            for (int i = 0; i < n; ++i)
                dst[i] = (double) src[i];
        }

        juce::AudioBuffer<double> view (workBuffer.getArrayOfWritePointers(), numChannels, n);
        processDsp (view);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto* src = workBuffer.getReadPointer (ch);
            auto* dst = buffer.getWritePointer (ch, start);
            for (int i = 0; i < n; ++i)
                dst[i] = (float) src[i];
        }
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
        for (int i : {0, 2, 4, 6})
            meterBallistics[(size_t) i]->process (silence, silence, n);
        meterBallistics[7]->gainLeft.store (1.0, std::memory_order_relaxed);
        meterBallistics[7]->gainRight.store (1.0, std::memory_order_relaxed);
        for (int i : {1, 3, 5, 7})
            meterBallistics[(size_t) i]->process (silence, silence, n);
    }

    // Delay the main bus by the active path's latency and write it back into the main-bus
    // channels of the host buffer; any sidechain channels are left alone.
    auto mainBus = getBusBuffer (buffer, true, 0);
    const int channels = mainBus.getNumChannels();
    const int chunkSize = juce::jmax (1, preparedBlockSize);

    for (int start = 0; start < n; start += chunkSize)
    {
        const int len = juce::jmin (chunkSize, n - start);
        workBuffer.setSize (juce::jmax (channels, workBuffer.getNumChannels()), len, true, false, true);
        for (int ch = 0; ch < channels; ++ch)
        {
            const auto* src = mainBus.getReadPointer (ch, start);
            auto* dst = workBuffer.getWritePointer (ch);
            for (int i = 0; i < len; ++i)
                dst[i] = (double) src[i];
        }

        juce::AudioBuffer<double> view (workBuffer.getArrayOfWritePointers(), channels, len);
        bypassDelay->process (view);

        for (int ch = 0; ch < channels; ++ch)
        {
            const auto* src = workBuffer.getReadPointer (ch);
            auto* dst = mainBus.getWritePointer (ch, start);
            for (int i = 0; i < len; ++i)
                dst[i] = (Sample) src[i];
        }
    }
}

template void KQ_Plugin_Template::processBypassed (juce::AudioBuffer<float>&);
template void KQ_Plugin_Template::processBypassed (juce::AudioBuffer<double>&);

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new KQ_Plugin_Template(); }
