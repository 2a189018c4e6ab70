// The parameter cache: how parameter values reach the engines.
//
// Hosts change parameters from any thread while blocks run. Off the audio thread only the
// cache (atomics) is written and a request flag raised; the audio thread applies every
// pending request at the start of its next block, before any stage runs.
#include "ParameterTable.h"
#include "PluginProcessor.h"

#include <cmath>

namespace
{
// Relaxed order is enough for plain value stores; the request flags below use release and acquire
// instead.
constexpr auto relaxed = std::memory_order_relaxed;

// Returns 0 for -100 dB and below, otherwise 10^(dB/20); e.g. 6 dB gives about 1.995 and -6 dB
// about 0.501.
double dbToGain (double db) { return db > -100.0 ? std::pow (10.0, db * 0.05) : 0.0; }

// The row of an ID, found at compile time.
template <const char* const* id>
const ParameterTable::Row& rowOf()
{
    // Being constexpr, the lookup runs during compilation: the pointer-to-pointer template
    // argument lets indexOf read the ID as a constant, and the static_assert stops the build for
    // an ID absent from the table.
    static constexpr int index = ParameterTable::indexOf (*id);
    static_assert (index >= 0, "not a tree parameter");
    return ParameterTable::rows[(size_t) index];
}
} // namespace

void KQ_Plugin_Template::RowListener::parameterChanged (const juce::String&, float newValue)
{
    // index is the row this listener was made for in addParameterListeners; scaling here hands
    // storeEngineValue engine units, e.g. Preamp Mix 50 becomes 0.5.
    const auto& row = ParameterTable::rows[index];
    processor.storeEngineValue (row, (double) newValue * row.slot.scale);
}

// Every parameter is listened to, so host automation reaches the engines with no editor open.
void KQ_Plugin_Template::addParameterListeners()
{
    // A second call returns at once, so no parameter gets two listeners.
    if (!rowListeners.empty())
        return;
    for (size_t i = 0; i < ParameterTable::rows.size(); ++i)
    {
        // Listener i serves row i, which the processor's parameterChanged relies on when it
        // indexes rowListeners by table position.
        rowListeners.push_back (std::make_unique<RowListener> (*this, i));
        apvts.addParameterListener (ParameterTable::rows[i].id, rowListeners.back().get());
    }
}

void KQ_Plugin_Template::parameterChanged (const juce::String& id, float newValue)
{
    // Linear search of the table by ID text; IDs outside the table, such as the gain-reduction
    // meter, are ignored.
    const int index = ParameterTable::indexOf (id.toRawUTF8());
    if (index >= 0)
        rowListeners[(size_t) index]->parameterChanged (id, newValue);
}

// Writes one engine value into the cache slot its row names, then carries out each side effect in
// the row's dirty bits. It runs on whichever thread changed the parameter and only stores atomics
// and flags; the audio thread acts on the raised requests in applyPendingChanges.
void KQ_Plugin_Template::storeEngineValue (const ParameterTable::Row& row, double value)
{
    namespace Dirty = ParameterTable::Dirty;
    auto& c = parameterCache;
    const auto& slot = row.slot;
    const unsigned d = row.dirties;

    // Integer slots truncate, which is exact for choice indices and 0/1 flags; flag slots read any
    // nonzero value as on, and Stereo Link (linkedWhenMono) also reads on whenever the main input
    // has one channel, whatever its value.
    if (slot.integer != nullptr)
        (c.*slot.integer).store ((int) value, relaxed);
    else if (slot.flag != nullptr)
        (c.*slot.flag).store (value != 0.0 || ((d & Dirty::linkedWhenMono) != 0 && mainInputChannels() == 1), relaxed);
    else if ((d & Dirty::lookahead) != 0)
    {
        // The time is published before its flag, so the audio thread never configures an old time.
        if ((c.*slot.real).exchange (value, std::memory_order_acq_rel) != value)
            lookaheadChanged.store (true, std::memory_order_release);
    }
    else
        (c.*slot.real).store (value, relaxed);

    // Input and Output arrive in dB and are kept as linear gain targets for blockSettings, next to
    // the dB values in the cache.
    if ((d & Dirty::inputGain) != 0)
        inputGainTarget.store (dbToGain (value), relaxed);
    if ((d & Dirty::outputGain) != 0)
        outputGainTarget.store (dbToGain (value), relaxed);
    // The flavour choice goes straight to the signal path rather than through a pending flag.
    if ((d & Dirty::flavour) != 0)
        signalPath.requestFlavour ((int) value);
    // These three flags mark the editor's curve displays, not audio-thread requests.
    if ((d & Dirty::thresholdCurve) != 0)
        thresholdCurveDirty = true;
    if ((d & Dirty::ratioCurve) != 0)
        ratioCurveDirty = true;
    if ((d & Dirty::kneeCurve) != 0)
        kneeCurveDirty = true;

    // Requests are raised with release order, pairing with the acq_rel exchanges in
    // applyPendingChanges, so once the audio thread sees a flag it also sees the cache values
    // stored above.
    constexpr auto raise = std::memory_order_release;
    if ((d & Dirty::oversampling) != 0)
        oversamplingPending.store (true, raise);
    if ((d & Dirty::msMode) != 0)
        msModePending.store (true, raise);
    if ((d & Dirty::preamp) != 0)
        preampUpdatePending.store (true, raise);
    if ((d & Dirty::compressor) != 0)
        compressorUpdatePending.store (true, raise);
    if ((d & Dirty::lookahead) != 0)
        latencyUpdatePending.store (true, raise);
}

// Sends every row's current value through storeEngineValue, which raises every request the table
// names, so the next block re-applies all engine settings; rawParameters[i] must belong to row i.
void KQ_Plugin_Template::pushAllParameters()
{
    for (size_t i = 0; i < ParameterTable::rows.size(); ++i)
    {
        const auto& row = ParameterTable::rows[i];
        storeEngineValue (row, (double) rawParameters[i]->load (relaxed) * row.slot.scale);
    }
}

void KQ_Plugin_Template::setLookahead (double seconds)
{
    // The value goes in unscaled, so the argument is already in seconds rather than the
    // parameter's milliseconds.
    storeEngineValue (rowOf<&ParamIds::lookaheadTime>(), seconds);
}

// Raises the request with no cache change, so the next block re-applies the current compressor
// settings.
void KQ_Plugin_Template::updateCompressorParameters()
{
    compressorUpdatePending.store (true, std::memory_order_release);
}

// The spice index goes through the Preamp Spice row, which raises the preamp request.
void KQ_Plugin_Template::updatePreamp (const int& spice) { storeEngineValue (rowOf<&ParamIds::preampSpice>(), spice); }

void KQ_Plugin_Template::setMsMode (const bool& on) { storeEngineValue (rowOf<&ParamIds::msMode>(), on ? 1.0 : 0.0); }

// Likewise requests only a latency update, with no cache change.
void KQ_Plugin_Template::updateLatency() { latencyUpdatePending.store (true, std::memory_order_release); }

void KQ_Plugin_Template::setOversampling (const bool& on)
{
    storeEngineValue (rowOf<&ParamIds::overSampling>(), on ? 1.0 : 0.0);
}

void KQ_Plugin_Template::setAnalogFlavor (int flavour) { storeEngineValue (rowOf<&ParamIds::analogFlavor>(), flavour); }

//==============================================================================
SignalPath::Settings KQ_Plugin_Template::blockSettings() const
{
    // Builds the block's settings from the cache with relaxed loads; the flags exchanged in
    // applyPendingChanges beforehand make the values they guard visible.
    const auto& c = parameterCache;
    SignalPath::Settings s;

    auto& e = s.compressor;
    e.threshold = (float) c.threshold.load (relaxed);
    e.ratio = (float) c.ratio.load (relaxed);
    e.attack = (float) c.attack.load (relaxed);
    e.release = (float) c.release.load (relaxed);
    e.knee = (float) c.knee.load (relaxed);
    e.peakRms = (float) c.peakRms.load (relaxed);
    e.range = (float) c.range.load (relaxed);
    e.compMode = (Compressor_Core::Comp_Mode) c.compMode.load (relaxed);
    e.punch = (float) c.punch.load (relaxed);
    e.groove = (float) c.groove.load (relaxed);
    e.scListen = c.scListen.load (relaxed);
    e.scFilter = (int32_t) c.scFilter.load (relaxed);
    e.autoGain = c.autoGain.load (relaxed);
    e.feedBack = c.feedBack.load (relaxed);
    e.msMode = c.msMode.load (relaxed);
    e.stereoLink = c.stereoLink.load (relaxed);
    e.glueMagic = c.glueMagic.load (relaxed);
    e.glueMix = (float) c.glueMix.load (relaxed);
    e.imager = (float) c.imager.load (relaxed);
    e.bypass = c.bypass.load (relaxed);
    e.autoAttack = c.autoAttack.load (relaxed);
    e.autoRelease = c.autoRelease.load (relaxed);
    e.externalSidechain = c.extSideChain.load (relaxed) != 0;

    s.preampSpice = c.preampSpice.load (relaxed);
    s.preampMix = c.preampMix.load (relaxed);
    s.msMode = c.msMode.load (relaxed);
    s.overSampling = c.overSampling.load (relaxed);
    s.analogFlavor = c.analogFlavor.load (relaxed);
    s.inputGain = inputGainTarget.load (relaxed);
    s.outputGain = outputGainTarget.load (relaxed);
    s.masterMix = c.masterMix.load (relaxed);
    s.noise = c.noise.load (relaxed);
    // Acquire pairs with the acq_rel exchange that publishes a new lookahead time.
    s.lookaheadSeconds = c.lookaheadSeconds.load (std::memory_order_acquire);
    s.bypass = c.bypass.load (relaxed);
    s.scListen = c.scListen.load (relaxed);
    s.extSideChain = c.extSideChain.load (relaxed);
    // Metering is on only while editorShowing equals 1.
    s.metering = editorShowing.load (relaxed) == 1;
    return s;
}

void KQ_Plugin_Template::applyPendingChanges()
{
    // Each exchange both reads and clears one request, so a request raised after its exchange is
    // kept for the next block rather than lost.
    constexpr auto take = std::memory_order_acq_rel;
    unsigned changes = 0;
    if (oversamplingPending.exchange (false, take))
        changes |= SignalPath::oversamplingChanged;
    if (msModePending.exchange (false, take))
        changes |= SignalPath::msModeChanged;
    if (preampUpdatePending.exchange (false, take))
        changes |= SignalPath::preampChanged;
    if (compressorUpdatePending.exchange (false, take))
        changes |= SignalPath::compressorChanged;
    if (latencyUpdatePending.exchange (false, take))
        changes |= SignalPath::latencyChanged;
    if (lookaheadChanged.exchange (false, take))
        changes |= SignalPath::lookaheadChanged;

    // The bus layout is set before apply, so the settings are applied against the current layout.
    signalPath.setBusLayout (busLayout());
    // Even with no request pending (changes 0) the current settings are passed every block;
    // latency is re-read and reported only when apply returns true.
    if (signalPath.apply (blockSettings(), changes))
        takeLatencyFromSignalPath();
}

// Copies the signal path's base and total latency into the processor's atomics and reports the
// total to latencyReporter.
void KQ_Plugin_Template::takeLatencyFromSignalPath()
{
    baseLatency.store (signalPath.getBaseLatency(), relaxed);
    const int total = signalPath.getLatencySamples();
    latencySamples.store (total, relaxed);
    latencyReporter.report (total);
}
