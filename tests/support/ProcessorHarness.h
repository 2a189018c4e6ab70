/*
 * Wraps one KQ_Plugin_Template and drives it the way a host does. The constructor fixes the bus
 * layout. prepare() passes the rate and block size. set(), makeBuffer(), fillSine() and process()
 * then feed blocks in double precision. measureDelay() streams its own multi-tone blocks through
 * processBlock or processBlockBypassed and fits every lag by least squares. Nothing is reset
 * between calls, so a measurement follows whatever the processor has already processed.
 */
#pragma once

#include "core/PluginProcessor.h"

#include <cmath>
#include <vector>

// A processor set up the way a host does it: bus layout, rate and block size, then
// prepareToPlay; parameters set through the host interface in their own units.
struct ProcessorHarness
{
    explicit ProcessorHarness (juce::AudioChannelSet main = juce::AudioChannelSet::stereo(),
                               juce::AudioChannelSet sidechain = juce::AudioChannelSet::disabled(),
                               double rate = 48000.0,
                               int block = 256)
        : sampleRate (rate)
        , blockSize (block)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = {main, sidechain};
        layout.outputBuses = {main};
        processor.setBusesLayout (layout);
    }

    void prepare()
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void set (const char* id, float value)
    {
        auto* param = processor.apvts.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    juce::AudioBuffer<double> makeBuffer() const
    {
        // The buffer is as wide as the wider side, so the side-chain input channels fit as well;
        // JUCE processes in place, reading inputs from and writing outputs to this one buffer.
        juce::AudioBuffer<double> buffer (
            juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), blockSize);
        buffer.clear();
        return buffer;
    }

    void process (juce::AudioBuffer<double>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // Three quiet tones at unrelated frequencies (so no delay looks like another) on every
    // main channel, continuing from sample `start`.
    void fillSine (juce::AudioBuffer<double>& buffer, int start) const
    {
        const int channels = processor.getMainBusNumInputChannels();
        const double w = 2.0 * juce::MathConstants<double>::pi / sampleRate;
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const double t = start + i;
                buffer.setSample (ch,
                                  i,
                                  0.03 * std::sin (w * 997.0 * t) + 0.02 * std::sin (w * 1801.0 * t) +
                                      0.015 * std::sin (w * 313.0 * t));
            }
    }

    struct Delay
    {
        int lag = -1;
        double gain = 0.0, relativeError = 1.0;
    };

    // Finds the whole-sample delay (and gain) that best maps a steady multi-tone input onto
    // the output of the main path, through the host path chosen.
    Delay measureDelay (bool hostBypass = false, int maxLag = 2000)
    {
        std::vector<double> in, out;
        juce::MidiBuffer midi;
        // Allows enough blocks for maxLag plus 4000 samples, plus one block to round up. With the
        // defaults that is (2000 + 4000) / 256 + 1 = 24 blocks, or 6144 samples.
        const int blocks = (maxLag + 4000) / blockSize + 1;
        for (int block = 0; block < blocks; ++block)
        {
            auto buffer = makeBuffer();
            fillSine (buffer, block * blockSize);
            // Only channel 0 is compared. It is copied before processing because processing
            // overwrites the buffer in place.
            for (int i = 0; i < blockSize; ++i)
                in.push_back (buffer.getSample (0, i));
            if (hostBypass)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
            for (int i = 0; i < blockSize; ++i)
                out.push_back (buffer.getSample (0, i));
        }

        Delay best;
        // Skips the first maxLag + 1000 samples, so start-up transients are left out and every
        // in[i - lag] stays in range. With the defaults, samples 3000 to 6143 are fitted.
        const size_t from = (size_t) maxLag + 1000;
        for (int lag = 0; lag <= maxLag; ++lag)
        {
            double cross = 0.0, power = 0.0;
            for (size_t i = from; i < in.size(); ++i)
            {
                cross += out[i] * in[i - (size_t) lag];
                power += in[i - (size_t) lag] * in[i - (size_t) lag];
            }
            // This is the least-squares gain for this lag: the scale of the delayed input that
            // best matches the output.
            const double gain = cross / power;
            double error = 0.0;
            for (size_t i = from; i < in.size(); ++i)
            {
                const double d = out[i] - gain * in[i - (size_t) lag];
                error += d * d;
            }
            const double relative = std::sqrt (error / power);
            // The comparison is strict, so on equal errors the smallest lag wins. A lag is
            // accepted only when its relative error is below 1.0; otherwise the result stays lag
            // -1 with gain 0.
            if (relative < best.relativeError)
                best = {lag, gain, relative};
        }
        return best;
    }

    double sampleRate;
    int blockSize;
    KQ_Plugin_Template processor;
};
