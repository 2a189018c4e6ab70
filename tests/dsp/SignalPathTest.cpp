// The signal path on its own, without a processor or a host.
#include "dsp/SignalPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace SignalPathTests
{
namespace
{
// The sample rate that sets both the tone's timing and the lookahead's length in samples.
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// Two main channels in and out, with the sidechain's first channel set to 2, the channel count
// itself.
Bus_Layout stereoBuses()
{
    Bus_Layout buses;
    buses.mainChannels = 2;
    buses.totalInputChannels = 2;
    buses.totalOutputChannels = 2;
    buses.sidechainFirstChannel = 2;
    return buses;
}

// Each sample's phase comes from its absolute index, start + i, so blocks filled in turn form one
// unbroken 997 Hz tone; channel ch is shifted by 0.4 × ch radians, so left and right differ.
template <typename Sample>
void fillTone (juce::AudioBuffer<Sample>& buffer, int start, double amplitude)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (
                ch,
                i,
                (Sample) (amplitude *
                          std::sin (2.0 * juce::MathConstants<double>::pi * 997.0 * (start + i) / rate + 0.4 * ch)));
}
} // namespace

// A float host and a double host hear the same routine; the path reports and applies its latency.
TEST (SignalPath, FloatAndDoubleBlocksRunTheSameRoutine)
{
    SignalPath::Settings settings;
    settings.compressor.threshold = -30.0f;
    // 0.005 s of lookahead at 48000 Hz is 0.005 × 48000 = 240 samples, the latency expected below.
    settings.lookaheadSeconds = 0.005;
    settings.preampMix = 0.5;

    SignalPath doublePath, floatPath;
    doublePath.prepare (rate, blockSize, stereoBuses(), settings);
    floatPath.prepare (rate, blockSize, stereoBuses(), settings);
    EXPECT_EQ (doublePath.getLatencySamples(), 240);

    // Only channel 1 is measured: its peak, its largest float-to-double gap and the index of its
    // first non-silent output sample.
    double maxDifference = 0.0, peak = 0.0;
    int firstSound = -1;
    for (int block = 0; block < 40; ++block)
    {
        // The same samples for both: the float block's values, widened.
        juce::AudioBuffer<float> f (2, blockSize);
        fillTone (f, block * blockSize, 0.3);
        juce::AudioBuffer<double> d (2, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                d.setSample (ch, i, (double) f.getSample (ch, i));

        // Both paths get the same settings before every block, so any gap comes from the sample
        // type alone.
        doublePath.apply (settings, 0);
        floatPath.apply (settings, 0);
        doublePath.process (d);
        floatPath.process (f);
        for (int i = 0; i < blockSize; ++i)
        {
            const double x = d.getSample (1, i);
            // Channel 1's tone starts at sin(0.4) ≈ 0.39, not zero, so its first output above 1e-9
            // shows where the latency ends.
            if (firstSound < 0 && std::abs (x) > 1.0e-9)
                firstSound = block * blockSize + i;
            maxDifference = juce::jmax (maxDifference, std::abs (x - (double) f.getSample (1, i)));
            peak = juce::jmax (peak, std::abs (x));
        }
    }
    // The first sound arrives exactly at the reported latency of 240 samples.
    EXPECT_EQ (firstSound, 240);
    EXPECT_GT (peak, 0.01);
    EXPECT_LT (maxDifference, 1.0e-6); // the float block's own rounding
}

// Silence in gives silence out whenever Noise is 0, whatever else is switched on.
TEST (SignalPath, SilenceStaysSilentWithoutNoise)
{
    // Each case pairs a name, printed on failure, with a function that changes the default
    // settings.
    struct Case
    {
        const char* name;
        void (*configure) (SignalPath::Settings&);
    };
    const Case cases[] = {
        {"defaults", [] (SignalPath::Settings&) {}},
        {"oversampling and lookahead",
         [] (SignalPath::Settings& s)
         {
             s.overSampling = true;
             s.lookaheadSeconds = 0.02;
         }},
        {"flavour", [] (SignalPath::Settings& s) { s.analogFlavor = 5; }},
        {"preamp Harmonic", [] (SignalPath::Settings& s) { s.preampSpice = 0, s.preampMix = 1.0; }},
        {"preamp Analog", [] (SignalPath::Settings& s) { s.preampSpice = 1, s.preampMix = 1.0; }},
        {"preamp Smoggy", [] (SignalPath::Settings& s) { s.preampSpice = 2, s.preampMix = 1.0; }},
        {"preamp Retro Tape", [] (SignalPath::Settings& s) { s.preampSpice = 3, s.preampMix = 1.0; }},
        {"preamp Class A Hot", [] (SignalPath::Settings& s) { s.preampSpice = 4, s.preampMix = 1.0; }},
        {"preamp Class A Cool", [] (SignalPath::Settings& s) { s.preampSpice = 5, s.preampMix = 1.0; }},
        {"glue, punch, groove, imager, auto gain, mid/side",
         [] (SignalPath::Settings& s)
         {
             auto& c = s.compressor;
             // The comma operator chains these assignments, so all five are set in one statement.
             c.glueMix = 100.0f, c.punch = 100.0f, c.groove = 100.0f, c.imager = 100.0f, c.autoGain = true;
             c.msMode = s.msMode = true;
             c.threshold = -60.0f;
         }},
        {"TUBE, feed-back, +30 dB in and out",
         [] (SignalPath::Settings& s)
         {
             s.compressor.compMode = Compressor_Core::Comp_Mode::tube;
             s.compressor.feedBack = 1;
             // A linear gain of 31.6 is about +30 dB, since 20 × log10(31.6) ≈ 30.
             s.inputGain = s.outputGain = 31.6;
         }},
    };

    for (const auto& c : cases)
    {
        SignalPath::Settings settings;
        c.configure (settings);
        SignalPath path;
        // The flavour is requested before prepare, with the same value the settings carry.
        path.requestFlavour (settings.analogFlavor);
        path.prepare (rate, blockSize, stereoBuses(), settings);
        double loudest = 0.0;
        for (int block = 0; block < 100; ++block)
        {
            juce::AudioBuffer<double> buffer (2, blockSize);
            // A juce::AudioBuffer's contents are undefined after construction, so the buffer is
            // cleared to hold true silence.
            buffer.clear();
            path.apply (settings, 0);
            path.process (buffer);
            // This getMagnitude overload scans every channel over the whole block.
            loudest = juce::jmax (loudest, (double) buffer.getMagnitude (0, blockSize));
        }
        // Nothing above -400 dB: a saturator may leave a residue of the order of 1e-42.
        EXPECT_LT (loudest, 1.0e-20) << c.name;
    }
}
} // namespace SignalPathTests
