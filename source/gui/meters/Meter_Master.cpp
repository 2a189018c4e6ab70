/*
 * Polls the processor's meter ballistics on a timer and feeds the input, output and gain-reduction
 * meters and their three dB read-outs. Each poll copies levels into the meters, updates each
 * read-out at its own counter interval, and repaints only the area each meter reports as changed.
 * The reduction read-out shows the deepest reduction drawn since its last update. That hold is
 * built by holdDeepestReduction, called from the panel's paint and from the timer when the
 * reduction meter does not repaint. pause and resume stop and restart polling; resume brings every
 * read-out up to date at once.
 */
#include "Meter_Master.h"

#include "DecibelText.h"
#include "Digi_LevelMeter.h"
#include "Gain_Reduction_Meter.h"
#include "core/Palette.h"
#include "core/PluginProcessor.h"
#include "core/UserSettings.h"
#include "gui/layout/LayoutTable.h"

#include <algorithm>
#include <cmath>

Meter_Master::Meter_Master (KQ_Plugin_Template& p)
    : processor (p)
{
    setName ("Meter_Master");

    // The level read-outs start at -100 so they show "-Inf", and the reduction read-out starts at
    // 0, until the first update.
    inputReadout = std::make_unique<DecibelText> (processor);
    inputReadout->getValueObject() = -100.0;
    reductionReadout = std::make_unique<DecibelText> (processor);
    reductionReadout->getValueObject() = 0.0;
    outputReadout = std::make_unique<DecibelText> (processor);
    outputReadout->getValueObject() = -100.0;

    // The meters start on the user's scale; floorDb itself follows only setRange.
    const double floor = UserOptions::get().Option_Meter_Scale;
    inputMeter = std::make_unique<Digi_LevelMeter> (processor);
    inputMeter->setRange ((float) curveExponent, (float) floor);
    // The sample rate is read once here, and the reduction meter's decay keeps using it.
    reductionMeter = std::make_unique<Gain_Reduction_Meter> (processor, (int) processor.getSampleRate());
    reductionMeter->setRange ((float) curveExponent, (float) floor, (float) reductionRelease);
    outputMeter = std::make_unique<Digi_LevelMeter> (processor);
    outputMeter->setRange ((float) curveExponent, (float) floor);

    addAndMakeVisible (*inputReadout);
    addAndMakeVisible (*reductionReadout);
    addAndMakeVisible (*outputReadout);
    addAndMakeVisible (*inputMeter);
    addAndMakeVisible (*reductionMeter);
    addAndMakeVisible (*outputMeter);

    // The interval is in milliseconds: a timerRate of 60 gives 16, and the max keeps it at least 1
    // when timerRate exceeds 1000.
    startTimer (std::max (1, 1000 / timerRate));
}

Meter_Master::~Meter_Master() { stopTimer(); }

void Meter_Master::pause() { stopTimer(); }

void Meter_Master::resume()
{
    // The next poll updates every read-out, the reduction one with the reduction of now rather
    // than the deepest one held from before the pause.
    inputCounter = inputInterval - 1;
    outputCounter = outputInterval - 1;
    reductionCounter = reductionInterval - 1;
    const auto& gains = *processor.meterBallistics[7];
    const double gain =
        std::min (gains.gainLeft.load (std::memory_order_relaxed), gains.gainRight.load (std::memory_order_relaxed));
    // Sets the hold directly from the smaller current gain; for example, a gain of 0.5 gives about
    // -6.02 dB.
    reductionHoldDb = gain > 0.0 ? std::fmax (20.0 * std::log10 (gain), -100.0) : -100.0;
    timerCallback();
    // Their texts now, not after the value's asynchronous notice: the paint that woke the panel
    // comes next.
    for (auto* readout : {inputReadout.get(), reductionReadout.get(), outputReadout.get()})
        readout->valueChanged (readout->getValueObject());
    startTimer (std::max (1, 1000 / timerRate));
}

void Meter_Master::applyRange (double floor)
{
    inputMeter->setRange ((float) curveExponent, (float) floor);
    reductionMeter->setRange ((float) curveExponent, (float) floor, (float) reductionRelease);
    outputMeter->setRange ((float) curveExponent, (float) floor);
}

void Meter_Master::setRange (double floor)
{
    floorDb = floor;
    applyRange (floorDb);
}

void Meter_Master::setLayoutMode (int mode)
{
    layoutMode = mode;
    // Only orientation changes here; bounds, fonts and read-out colours follow when layoutForMode
    // runs, and the meters' colour slots when they are resized.
    inputMeter->setOrientation (mode);
    reductionMeter->setOrientation (mode);
    outputMeter->setOrientation (mode);
}

namespace
{
juce::Rectangle<int> truncated (const Layout::Rect& r, float s)
{
    // Each field is scaled, then truncated toward zero: an x of 10.5 at scale 1.5 gives 15.
    return {(int) (r.x * s), (int) (r.y * s), (int) (r.w * s), (int) (r.h * s)};
}

// The vertical read-outs sit at a rounded y.
juce::Rectangle<int> withRoundedY (const Layout::Rect& r, float s)
{
    // The same, except y is rounded: 10.5 x 1.5 = 15.75 gives 16 rather than 15.
    return truncated (r, s).withY (juce::roundToInt (r.y * s));
}
} // namespace

void Meter_Master::layoutForMode()
{
    const float s = processor.currentUiScale;
    const bool vertical = layoutMode == 1;
    const auto& l = vertical ? Layout::meterVertical : Layout::meterHorizontal;
    const auto readoutBounds = [&] (const Layout::Rect& r)
    { return vertical ? withRoundedY (r, s) : truncated (r, s); };

    inputMeter->setBounds (truncated (l.inputMeter, s));
    reductionMeter->setBounds (truncated (l.reductionMeter, s));
    outputMeter->setBounds (truncated (l.outputMeter, s));
    inputReadout->setBounds (readoutBounds (l.inputReadout));
    // Keeps the reduction read-out where the last update moved it.
    reductionReadout->setBounds (
        readoutBounds (readoutAtNonZeroPending ? l.reductionReadout : l.reductionReadoutNonZero));
    outputReadout->setBounds (readoutBounds (l.outputReadout));

    const float fontHeight = (float) (s * l.readoutFontHeight);
    inputReadout->setTextLayout (vertical ? juce::Justification::centredRight : juce::Justification::centred,
                                 fontHeight);
    reductionReadout->setTextLayout (juce::Justification::centred, fontHeight);
    outputReadout->setTextLayout (vertical ? juce::Justification::centredLeft : juce::Justification::centred,
                                  fontHeight);

    const juce::Colour levelColour (vertical ? Palette::readoutLevel : Palette::readoutLevelHorizontal);
    const juce::Colour positiveColour (Palette::readoutPositive);
    const juce::Colour reductionColour (vertical ? Palette::readoutReduction : Palette::readoutReductionHorizontal);
    inputReadout->setColours (levelColour, positiveColour);
    outputReadout->setColours (levelColour, positiveColour);
    // Both colours are the same, so the reduction read-out never changes colour for positive
    // values.
    reductionReadout->setColours (reductionColour, reductionColour);
}

void Meter_Master::updateLevelReadout (double maxLevel, double& lastDb, DecibelText& readout, int& interval)
{
    const auto x = (float) maxLevel;
    // Computed in float and floored at -100; the exact comparison below skips writing the Value
    // when the dB has not changed.
    const double db = x > 0.0f ? (double) std::fmax (20.0f * std::log10 (x), -100.0f) : -100.0;
    if (db != lastDb)
    {
        lastDb = db;
        readout.getValueObject() = db;
        // Levels of -40 dB or below are updated every quietInterval polls, others every
        // normalInterval; a change of interval restarts both counters at the end of the callback.
        const int next = db <= -40.0 ? quietInterval : normalInterval;
        if (next != interval)
            intervalChanged = true;
        interval = next;
    }
}

void Meter_Master::timerCallback()
{
    // While frozen, nothing is read, counted or repainted, so counters and holds stay as they
    // were.
    if (processor.metersFrozen)
        return;

    auto& m = processor.meterBallistics;
    const auto copyLevels = [] (Meter_Ballistics& smoother, auto setter)
    {
        const double right = smoother.getRightLevel();
        const double left = smoother.getLeftLevel();
        setter (left, right);
    };
    // Slots 0, 4 and 2 feed the input meter's peak, hold and RMS; slots 1, 5 and 3 feed the output
    // meter's; slot 7 carries the linear reduction gains.
    copyLevels (*m[0], [this] (double l, double r) { inputMeter->setPeakLevels (l, r); });
    copyLevels (*m[4], [this] (double l, double r) { inputMeter->setHoldLevels (l, r); });
    copyLevels (*m[2], [this] (double l, double r) { inputMeter->setRmsLevels (l, r); });
    copyLevels (*m[1], [this] (double l, double r) { outputMeter->setPeakLevels (l, r); });
    copyLevels (*m[5], [this] (double l, double r) { outputMeter->setHoldLevels (l, r); });
    copyLevels (*m[3], [this] (double l, double r) { outputMeter->setRmsLevels (l, r); });
    reductionMeter->gainLeft = m[7]->gainLeft.load (std::memory_order_relaxed);
    reductionMeter->gainRight = m[7]->gainRight.load (std::memory_order_relaxed);

    if (++inputCounter >= inputInterval)
    {
        updateLevelReadout (m[0]->getMaxLevel(), lastInputDb, *inputReadout, inputInterval);
        inputCounter = 0;
    }
    if (++outputCounter >= outputInterval)
    {
        updateLevelReadout (m[1]->getMaxLevel(), lastOutputDb, *outputReadout, outputInterval);
        outputCounter = 0;
    }

    if (++reductionCounter >= reductionInterval)
    {
        // The read-out takes the deepest reduction held since its last update; the flag makes the
        // next holdDeepestReduction restart from the current frame.
        reductionHoldReset = true;
        reductionReadout->getValueObject() = reductionHoldDb;

        // The text moves a little left while it shows a reduction, for its minus sign.
        const float s = processor.currentUiScale;
        const bool vertical = layoutMode == 1;
        const auto& l = vertical ? Layout::meterVertical : Layout::meterHorizontal;
        const auto place = [&] (const Layout::Rect& r)
        { reductionReadout->setBounds (vertical ? withRoundedY (r, s) : truncated (r, s)); };
        // The two flags flip together, so each position change happens once rather than on every
        // update.
        if (reductionHoldDb == 0.0 && readoutAtZeroPending)
        {
            place (l.reductionReadout);
            readoutAtZeroPending = false;
            readoutAtNonZeroPending = true;
        }
        else if (reductionHoldDb != 0.0 && readoutAtNonZeroPending)
        {
            place (l.reductionReadoutNonZero);
            readoutAtZeroPending = true;
            readoutAtNonZeroPending = false;
        }
        reductionCounter = 0;
    }

    if (intervalChanged)
    {
        // Both counters restart even if only one interval changed.
        inputCounter = 0;
        outputCounter = 0;
        intervalChanged = false;
    }

    // Each meter repaints only the part whose pixels change, within its repaint limits.
    const auto repaintChanged = [] (juce::Component& meter, juce::Rectangle<int> changed, juce::Point<double> limit)
    {
        const int w = (int) std::min ((double) meter.getWidth(), limit.x);
        const int h = (int) std::min ((double) meter.getHeight(), limit.y);
        // A meter with no width or height inside its limits repaints nothing and reports false.
        const auto area = w > 0 && h > 0 ? changed.getIntersection ({0, 0, w, h}) : juce::Rectangle<int>();
        if (area.isEmpty())
            return false;
        meter.repaint (area);
        return true;
    };
    repaintChanged (*inputMeter, inputMeter->getChangedArea(), inputMeter->getRepaintLimit());
    const bool reductionRepainted =
        repaintChanged (*reductionMeter, reductionMeter->getChangedArea(), reductionMeter->getRepaintLimit());
    repaintChanged (*outputMeter, outputMeter->getChangedArea(), outputMeter->getRepaintLimit());

    // A reduction meter that draws nothing new still moves on by a frame, after the panel has
    // taken its last frame into the hold, as the paint would have done.
    if (!reductionRepainted)
    {
        // The hold runs first, so it takes the display dB of the frame already drawn before
        // advanceFrame replaces it; the frame advances only when it would change state.
        holdDeepestReduction();
        if (reductionMeter->nextFrameChangesState())
            reductionMeter->advanceFrame();
    }
}

// The panel's own paint takes the reduction meter's last drawn frame into the hold.
void Meter_Master::paint (juce::Graphics&) { holdDeepestReduction(); }

void Meter_Master::holdDeepestReduction()
{
    // Keeps the deepest reduction drawn since the read-out's last update.
    const double m = std::min (reductionMeter->getDisplayDbLeft(), reductionMeter->getDisplayDbRight());
    // Reductions are negative in dB, so the smaller value is the deeper one; after a read-out
    // update, the reset drops the old hold in favour of the current frame.
    if (reductionHoldDb >= m)
        reductionHoldDb = m;
    if (reductionHoldReset)
    {
        reductionHoldReset = false;
        reductionHoldDb = m;
    }
}
