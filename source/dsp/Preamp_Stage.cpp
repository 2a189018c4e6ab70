#include "Preamp_Stage.h"

#include <cmath>

namespace
{
// A gain over one block: constant, or a linear ramp from start towards end that reaches end minus one step
// on the last sample (the arithmetic of juce::AudioBuffer::applyGainRamp, so a block processed in chunks
// gets exactly the gains of one whole block).
struct GainRamp
{
    GainRamp (double start, double end, int numSamples) noexcept
        : ramping (start != end)
        , gain (ramping ? start : end)
        , increment (ramping ? (end - start) / (double) (float) numSamples : 0.0)
    {
    }

    // Applies the next numSamples gains to every channel and advances the ramp.
    void apply (double* const* channels, int numChannels, int offset, int numSamples) noexcept
    {
        if (!ramping)
        {
            for (int ch = 0; ch < numChannels; ++ch)
            {
                auto* d = channels[ch] + offset;
                if (gain == 0.0)
                    juce::FloatVectorOperations::clear (d, numSamples);
                else if (gain != 1.0)
                    juce::FloatVectorOperations::multiply (d, gain, numSamples);
            }
            return;
        }

        double next = gain;
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* d = channels[ch] + offset;
            double g = gain;
            for (int i = 0; i < numSamples; ++i)
            {
                d[i] *= g;
                g += increment;
            }
            next = g;
        }
        gain = next;
    }

    bool ramping;
    double gain;
    double increment;
};

// x times a gain held over the block, as GainRamp::apply leaves it: cleared for 0, as it is for 1.
inline double steadyGain (double x, double gain) noexcept { return gain == 0.0 ? 0.0 : (gain == 1.0 ? x : x * gain); }

// The drive held over the block and the non-finite guard in one pass: what driveRamp.apply
// followed by zeroNonFinite gives.
void driveAndGuard (double* const* channels, int numChannels, int offset, int numSamples, double drive) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* d = channels[ch] + offset;
        for (int i = 0; i < numSamples; ++i)
        {
            const double x = steadyGain (d[i], drive);
            d[i] = std::isfinite (x) ? x : 0.0;
        }
    }
}

// The guard on the saturated samples and a mix held over the block in one pass: what zeroNonFinite,
// wetRamp.apply, dryRamp.apply and the add give.
void guardAndMix (double* const* channels,
                  double* const* copies,
                  int numChannels,
                  int offset,
                  int numSamples,
                  double wet,
                  double dry) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* d = channels[ch] + offset;
        const auto* c = copies[ch];
        for (int i = 0; i < numSamples; ++i)
        {
            const double x = std::isfinite (d[i]) ? d[i] : 0.0;
            d[i] = steadyGain (x, wet) + steadyGain (c[i], dry);
        }
    }
}

void zeroNonFinite (double* const* channels, int numChannels, int offset, int numSamples) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* d = channels[ch] + offset;
        for (int i = 0; i < numSamples; ++i)
            if (!std::isfinite (d[i]))
                d[i] = 0.0;
    }
}
} // namespace

Preamp_Stage::Preamp_Stage() { reserve (2, defaultReservedSamples); }

void Preamp_Stage::reserve (int maxChannels, int maxBlockSamples)
{
    const int channels = juce::jmax (2, maxChannels);
    const int samples = juce::jmax (1, maxBlockSamples, inputCopy.getNumSamples());
    if (channels != inputCopy.getNumChannels() || samples != inputCopy.getNumSamples())
        inputCopy.setSize (channels, samples, false, true, false);
}

void Preamp_Stage::prepare (double sampleRate, int32_t newChannelCount) noexcept
{
    channelCount = juce::jlimit<int32_t> (1, 2, newChannelCount);
    classAHot.prepare (sampleRate);
    retroTape.prepare (sampleRate);
}

void Preamp_Stage::setType (
    int32_t type, double newDrive, double newMix, double newMakeupGain, bool newMakeupEnabled) noexcept
{
    saturationType = type;
    drive = newDrive;
    mix = (float) newMix;
    makeupEnabled = newMakeupEnabled;
    makeupGain = newMakeupEnabled ? newMakeupGain : 1.0;
    if (type == -1)
    {
        harmonic.gainFloor = 0.3;
        harmonic.gainCeiling = 2.0;
    }
}

void Preamp_Stage::saturate (double* const* channels,
                             int numChannels,
                             int numSamples,
                             const Settings& settings) noexcept
{
    const bool stereo = numChannels >= 2;

    if (settings.type > 0)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& shaper = curveShapers[ch];
            shaper.curveType = settings.type;
            auto* d = channels[ch];
            for (int i = 0; i < numSamples; ++i)
                d[i] = shaper.shape (d[i]);
            if (settings.makeupEnabled)
                juce::FloatVectorOperations::multiply (d, settings.makeupGain, numSamples);
        }
        return;
    }

    switch (settings.type)
    {
        case -1:
            stereo ? harmonic.processStereo (channels[0], channels[1], numSamples)
                   : harmonic.processMono (channels[0], numSamples);
            break;
        case -2:
            stereo ? classAHot.processStereo (channels[0], channels[1], numSamples)
                   : classAHot.processMono (channels[0], numSamples);
            break;
        case -3:
            stereo ? retroTape.processStereo (channels[0], channels[1], numSamples)
                   : retroTape.processMono (channels[0], numSamples);
            break;
        case -4:
            stereo ? smoggy.processStereo (channels[0], channels[1], numSamples)
                   : smoggy.processMono (channels[0], numSamples);
            break;
        default:
            break;
    }
}

void Preamp_Stage::process (juce::AudioBuffer<double>& buffer) noexcept
{
    // Settings are read once, so one block never mixes two types.
    const Settings settings{saturationType, makeupEnabled, makeupGain};
    const double targetDrive = drive;
    const double m = (double) mix;
    const double wet = m * wetFactor;
    const double dry = m * dryFactor;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = juce::jmin ((int) channelCount, buffer.getNumChannels(), inputCopy.getNumChannels());
    const int capacity = inputCopy.getNumSamples();

    GainRamp driveRamp (driveCurrent, targetDrive, numSamples);
    GainRamp wetRamp (wetGainCurrent, wet, numSamples);
    GainRamp dryRamp (1.0 - dryGainCurrent, 1.0 - dry, numSamples);
    driveCurrent = targetDrive;
    wetGainCurrent = wet;
    dryGainCurrent = dry;

    if (numChannels <= 0 || numSamples <= 0)
        return;

    // A block flagged clear is silence: make that explicit before writing into it.
    if (buffer.hasBeenCleared())
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::clear (buffer.getWritePointer (ch), numSamples);

    double* block[2] = {};
    double* copy[2] = {};
    for (int ch = 0; ch < numChannels; ++ch)
    {
        block[ch] = buffer.getWritePointer (ch);
        copy[ch] = inputCopy.getWritePointer (ch);
    }

    for (int offset = 0; offset < numSamples; offset += capacity)
    {
        const int count = juce::jmin (capacity, numSamples - offset);

        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::copy (copy[ch], block[ch] + offset, count);

        // Non-finite samples (from the input, or overflowing in the drive) would stick in the saturators'
        // filter and gain states for good: they enter as silence instead. The dry copy keeps them.
        if (driveRamp.ramping)
        {
            driveRamp.apply (block, numChannels, offset, count);
            zeroNonFinite (block, numChannels, offset, count);
        }
        else
            driveAndGuard (block, numChannels, offset, count, driveRamp.gain);

        double* chunk[2] = {block[0] + offset, numChannels > 1 ? block[1] + offset : nullptr};
        saturate (chunk, numChannels, count, settings);

        if (wetRamp.ramping || dryRamp.ramping)
        {
            zeroNonFinite (block, numChannels, offset, count);
            wetRamp.apply (block, numChannels, offset, count);
            dryRamp.apply (copy, numChannels, 0, count);
            for (int ch = 0; ch < numChannels; ++ch)
                juce::FloatVectorOperations::add (block[ch] + offset, copy[ch], count);
        }
        else
            guardAndMix (block, copy, numChannels, offset, count, wetRamp.gain, dryRamp.gain);
    }
}
