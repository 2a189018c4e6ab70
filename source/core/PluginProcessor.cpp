/*
 * Builds the processor from its parameter tree and signal path and feeds host blocks through that
 * path. The constructor fills the raw parameter and meter tables, adds the host gain-reduction
 * parameter, registers row listeners and then seeds the A/B snapshot. prepareToPlay pushes every
 * parameter and clears all pending flags before preparing the signal path, so the first block
 * starts clean. Each block is cut into chunks no longer than the prepared size, and every chunk
 * starts with the parameter push and pending changes that other threads raised.
 */
#include "PluginProcessor.h"

#include "ParameterTable.h"

namespace
{
// Wrappers other than the four listed, such as the standalone app, get code 0.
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

SignalPath::Options signalPathOptionsFor (juce::AudioProcessor::WrapperType type)
{
    SignalPath::Options options;
    // Only under AAX does processChunk copy the gain reduction into the host parameter.
    options.aaxMeterPath = type == juce::AudioProcessor::wrapperType_AAX;
    return options;
}
} // namespace

//==============================================================================
juce::AudioProcessor::BusesProperties KQ_Plugin_Template::makeBusesProperties()
{
    // The sidechain bus starts disabled (the false flag), so busLayout reports zero sidechain
    // channels until the host enables it.
    return BusesProperties()
        .withInput ("Main In", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Main Out", juce::AudioChannelSet::stereo(), true)
        .withInput ("EXT-SC", juce::AudioChannelSet::stereo(), false);
}

KQ_Plugin_Template::KQ_Plugin_Template()
    : juce::AudioProcessor (makeBusesProperties())
    , apvts (*this, &undoManager, "Lumenite_Param", getParameterLayout())
    , signalPath (signalPathOptionsFor (juce::PluginHostType::jucePlugInClientCurrentWrapperType))
    , rawLevels (signalPath.rawLevels)
{
    // Slot i reads rows[i], so the table must hold at least as many rows as rawParameters has
    // slots.
    for (size_t i = 0; i < rawParameters.size(); ++i)
        rawParameters[i] = apvts.getRawParameterValue (ParameterTable::rows[i].id);
    for (size_t i = 0; i < meterBallistics.size(); ++i)
        meterBallistics[i] = signalPath.meters[i].get();

    pluginFormat = formatCodeFor (juce::PluginHostType::jucePlugInClientCurrentWrapperType);

    setInitialBrowserState();

    // addParameter takes ownership; the raw pointer is kept so the block routine can write the
    // meter and swapAB can skip it.
    auto reduction = makeGainReductionParameter();
    hostGainReductionParameter = reduction.get();
    addParameter (reduction.release());

    addParameterListeners();
    // abSnapshot is still empty here, so each parameter keeps its current value and the snapshot
    // becomes a copy of the defaults, which slot B then starts from.
    swapAB();
}

KQ_Plugin_Template::~KQ_Plugin_Template()
{
    // Listeners are removed by row index, in the same order they were registered.
    for (size_t i = 0; i < rowListeners.size(); ++i)
        apvts.removeParameterListener (ParameterTable::rows[i].id, rowListeners[i].get());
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

// The sidechain bus is not checked here; mono in with stereo out fails because the main input must
// equal the main output.
bool KQ_Plugin_Template::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOut = layouts.getMainOutputChannelSet();
    if (mainOut != juce::AudioChannelSet::mono() && mainOut != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == mainOut;
}

int KQ_Plugin_Template::mainInputChannels() const
{
    // Without an input bus this reports 0 channels rather than querying a missing bus.
    return getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
}

Bus_Layout KQ_Plugin_Template::busLayout() const
{
    using Layout = Bus_Layout::Side_Chain_Layout;
    Bus_Layout buses;
    buses.mainChannels = mainInputChannels();
    buses.totalInputChannels = getTotalNumInputChannels();
    buses.totalOutputChannels = getTotalNumOutputChannels();

    const auto* sidechainBus = getBus (true, 1);
    const auto sidechainLayout = sidechainBus != nullptr ? sidechainBus->getCurrentLayout() : juce::AudioChannelSet();
    buses.sidechainFirstChannel = getChannelIndexInProcessBlockBuffer (true, 1, 0);
    // A present but disabled bus still reports its layout kind, but with zero channels.
    buses.sidechainChannels = sidechainBus != nullptr && sidechainBus->isEnabled() ? sidechainLayout.size() : 0;
    if (sidechainBus == nullptr)
        buses.sidechainLayout = Layout::none;
    else if (sidechainLayout == juce::AudioChannelSet::mono())
        buses.sidechainLayout = Layout::mono;
    else if (sidechainLayout == juce::AudioChannelSet::stereo())
        buses.sidechainLayout = Layout::stereo;
    else
        buses.sidechainLayout = Layout::other;
    return buses;
}

//==============================================================================
void KQ_Plugin_Template::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Clamped to at least 1, so processInChunks never steps through a buffer by 0.
    const auto maxBlock = juce::jmax (1, maximumExpectedSamplesPerBlock);
    preparedBlockSize = maxBlock;

    // Later requests read the rate and block size back from the processor, so make sure they
    // are those announced here even when a caller skipped this step.
    setRateAndBufferSizeDetails (sampleRate, maxBlock);

    // No block runs during prepareToPlay: push and hand over everything now, so the first
    // block does not repeat it.
    pushAllParameters();
    // The push above has already applied everything these flags would request.
    parametersDirty = false;
    compressorUpdatePending = preampUpdatePending = msModePending = latencyUpdatePending = oversamplingPending = false;
    lookaheadChanged = false;
    signalPath.prepare (sampleRate, maxBlock, busLayout(), blockSettings());
    takeLatencyFromSignalPath();
    latencyReporter.handOver(); // hosts read the latency right after this call
    panelRefreshPending = true;
}

//==============================================================================
// One chunk of at most the prepared size: the hand-over at its start, then the signal path.
template <typename Sample>
void KQ_Plugin_Template::processChunk (juce::AudioBuffer<Sample>& chunk)
{
    // exchange clears the flag in the same step that reads it, so a change raised during the push
    // sets it again for the next chunk.
    if (parametersDirty.exchange (false, std::memory_order_acq_rel))
        pushAllParameters();
    applyPendingChanges();
    signalPath.process (chunk);
    // Relaxed order is enough: the code is only read back as a diagnostic.
    diagnosticsCode.store (signalPath.getRoutingCode(), std::memory_order_relaxed);

    if (signalPath.options.aaxMeterPath && hostGainReductionParameter != nullptr)
        hostGainReductionParameter->setValueNotifyingHost ((float) signalPath.getGainReduction());
}

// Hosts may send longer blocks than announced: they are processed in prepared-size chunks,
// each starting like a block of its own.
template <typename Sample>
void KQ_Plugin_Template::processInChunks (juce::AudioBuffer<Sample>& buffer)
{
    const int numSamples = buffer.getNumSamples();
    // Before any prepareToPlay, preparedBlockSize is 0, so chunks are 1 sample long.
    const int chunkSize = juce::jmax (1, preparedBlockSize);
    if (numSamples <= chunkSize)
    {
        processChunk (buffer);
        return;
    }

    // Only the first 32 channels are passed to the chunks; further channels are not processed in
    // split blocks.
    Sample* pointers[32];
    const int channels = juce::jmin (buffer.getNumChannels(), 32);
    // Example: 1000 samples with a prepared size of 256 give chunks of 256, 256, 256 and 232.
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        for (int ch = 0; ch < channels; ++ch)
            pointers[ch] = buffer.getWritePointer (ch, start);
        // The chunk refers to the host's own memory through these pointers, so the signal path
        // writes straight into the host buffer.
        juce::AudioBuffer<Sample> chunk (pointers, channels, juce::jmin (chunkSize, numSamples - start));
        processChunk (chunk);
    }
}

void KQ_Plugin_Template::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processInChunks (buffer);
}

void KQ_Plugin_Template::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processInChunks (buffer);
}

void KQ_Plugin_Template::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processBypassed (buffer);
}

void KQ_Plugin_Template::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processBypassed (buffer);
}

// Only the main-bus channels of the host buffer are written; any sidechain channels are left alone.
template <typename Sample>
void KQ_Plugin_Template::processBypassed (juce::AudioBuffer<Sample>& buffer)
{
    auto mainBus = getBusBuffer (buffer, true, 0);
    // The flag is true only while editorShowing holds exactly 1.
    signalPath.processBypassed (mainBus, editorShowing.load (std::memory_order_relaxed) == 1);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new KQ_Plugin_Template(); }
