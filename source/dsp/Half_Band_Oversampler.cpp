/*
 * Doubles and then halves the sample rate with half-band lowpass filters that JUCE designs, each
 * split into a direct and a delayed chain of first-order allpass sections. processSamplesUp runs
 * every input sample through both chains of the up filter and writes the two outputs as
 * consecutive samples of the member buffer. The caller works on that block in place, and
 * processSamplesDown then runs the buffer's sample pairs through the down filter, averaging each
 * direct output with the previous delayed one. With integer latency, a first-order Thiran allpass
 * adds the fractional delay that rounds the latency up to a whole number. initProcessing sizes the
 * buffer and must come before processing; filter states, delays and Thiran memories carry over
 * from block to block until reset.
 */
#include "Half_Band_Oversampler.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
// Set only when SSE2 is available; the two-channel paths then process left and right together in
// one register.
#define LUMENITE_HALF_BAND_SSE2 1
#endif

namespace
{
// The filter design juce::dsp::Oversampling uses for its first 2x stage when maximum
// quality is off: transition width and stop-band attenuation of the up and down filters.
constexpr float transitionUp = 0.12f * 0.5f, stopbandUp = -70.0f;
constexpr float transitionDown = 0.15f * 0.5f, stopbandDown = -60.0f;

// One first-order allpass section of a chain: y = a x + s, s' = x - a y.
inline double allpass (double x, double a, double& s) noexcept
{
    // Example: a = 0.5, s = 0, x = 1 gives y = 0.5 and leaves s = 1 - 0.25 = 0.75 for the next
    // sample.
    const double y = a * x + s;
    s = x - a * y;
    return y;
}

#if LUMENITE_HALF_BAND_SSE2
// The same section on a left/right pair in one register (the same arithmetic in each lane).
inline __m128d allpassPair (__m128d x, __m128d a, __m128d& s) noexcept
{
    // The low lane holds the left channel and the high lane the right, as the loads and stores
    // around this function arrange.
    const __m128d y = _mm_add_pd (_mm_mul_pd (a, x), s);
    s = _mm_sub_pd (x, _mm_mul_pd (a, y));
    return y;
}

// Both channels' states of a chain, one pair per section, and back.
struct State_Pairs
{
    __m128d s[Half_Band_Oversampler::maxStages];

    State_Pairs (const double (&states)[2][Half_Band_Oversampler::maxStages], int total) noexcept
    {
        for (int k = 0; k < total; ++k)
            s[k] = _mm_set_pd (states[1][k], states[0][k]);
    }

    void storeTo (double (&states)[2][Half_Band_Oversampler::maxStages], int total) const noexcept
    {
        for (int k = 0; k < total; ++k)
        {
            _mm_storel_pd (&states[0][k], s[k]);
            _mm_storeh_pd (&states[1][k], s[k]);
        }
    }
};

// A chain's coefficients and both channels' states in registers, with the section counts fixed at
// compile time where they are the design's (Direct > 0): the loops over the sections unroll and the
// states stay in registers instead of going through memory from one sample to the next.
template <int Direct, int Total>
struct Chain_Registers
{
    // With fixed counts the arrays hold exactly Total sections; otherwise they are sized for
    // maxStages and the runtime counts bound the loops.
    static constexpr size_t size = Direct > 0 ? (size_t) Total : (size_t) Half_Band_Oversampler::maxStages;
    const int direct, total;
    __m128d coefficient[size], state[size];

    Chain_Registers (const double* a, const State_Pairs& pairs, int runtimeDirect, int runtimeTotal) noexcept
        : direct (Direct > 0 ? Direct : runtimeDirect)
        , total (Direct > 0 ? Total : runtimeTotal)
    {
        for (int k = 0; k < total; ++k)
        {
            coefficient[k] = _mm_set1_pd (a[k]);
            state[k] = pairs.s[k];
        }
    }

    // The direct path on d and the delayed path on e.
    void run (__m128d& d, __m128d& e) noexcept
    {
        // Sections 0..direct-1 form the direct path and direct..total-1 the delayed path; the
        // coefficient and state arrays use the same indexing.
        for (int k = 0; k < direct; ++k)
            d = allpassPair (d, coefficient[k], state[k]);
        for (int k = direct; k < total; ++k)
            e = allpassPair (e, coefficient[k], state[k]);
    }

    void storeTo (State_Pairs& pairs) const noexcept
    {
        for (int k = 0; k < total; ++k)
            pairs.s[k] = state[k];
    }
};

template <int Direct, int Total>
void upStereo (const double* const* in,
               double* const* out,
               int n,
               const double* a,
               State_Pairs& pairs,
               int runtimeDirect,
               int runtimeTotal) noexcept
{
    Chain_Registers<Direct, Total> chain (a, pairs, runtimeDirect, runtimeTotal);
    for (int i = 0; i < n; ++i)
    {
        // Both paths start from the same input. unpacklo then pairs the left channel's direct and
        // delayed outputs, and unpackhi the right's, so each input sample yields two output
        // samples: direct at the even index and delayed at the odd.
        __m128d d = _mm_set_pd (in[1][i], in[0][i]), e = d;
        chain.run (d, e);
        _mm_storeu_pd (out[0] + 2 * i, _mm_unpacklo_pd (d, e));
        _mm_storeu_pd (out[1] + 2 * i, _mm_unpackhi_pd (d, e));
    }
    // The states are written back so that the next block continues the filter.
    chain.storeTo (pairs);
}

template <int Direct, int Total>
void downStereo (const double* const* in,
                 double* const* out,
                 int n,
                 const double* a,
                 State_Pairs& pairs,
                 __m128d& delay,
                 int runtimeDirect,
                 int runtimeTotal) noexcept
{
    Chain_Registers<Direct, Total> chain (a, pairs, runtimeDirect, runtimeTotal);
    const __m128d half = _mm_set1_pd (0.5);
    __m128d previous = delay;
    for (int i = 0; i < n; ++i)
    {
        const __m128d x0 = _mm_loadu_pd (in[0] + 2 * i), x1 = _mm_loadu_pd (in[1] + 2 * i);
        // x0 holds the left channel's even and odd samples and x1 the right's; d gathers both even
        // samples and e both odd ones.
        __m128d d = _mm_unpacklo_pd (x0, x1), e = _mm_unpackhi_pd (x0, x1);
        chain.run (d, e);
        // The output averages the current direct result with the delayed result of the previous
        // pair, which carries out the delayed path's one-sample delay and halves the rate.
        const __m128d y = _mm_mul_pd (_mm_add_pd (previous, d), half);
        _mm_storel_pd (out[0] + i, y);
        _mm_storeh_pd (out[1] + i, y);
        previous = e;
    }
    // The last delayed result carries into the next block.
    delay = previous;
    chain.storeTo (pairs);
}
#endif
} // namespace

Half_Band_Oversampler::Filter Half_Band_Oversampler::design (double transitionWidth, double stopbandDb)
{
    const auto structure =
        juce::dsp::FilterDesign<double>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);
    Filter filter;
    int count = 0;
    // At most maxStages coefficients are taken; each section is a first-order allpass whose first
    // coefficient is its a.
    for (int i = 0; i < structure.directPath.size() && count < maxStages; ++i)
        filter.coefficients[(size_t) count++] = structure.directPath.getObjectPointer (i)->coefficients[0];
    filter.directStages = count;
    // The delayed path's first section is the plain delay.
    for (int i = 1; i < structure.delayedPath.size() && count < maxStages; ++i)
        filter.coefficients[(size_t) count++] = structure.delayedPath.getObjectPointer (i)->coefficients[0];
    filter.delayedStages = count - filter.directStages;
    return filter;
}

Half_Band_Oversampler::Half_Band_Oversampler (bool useIntegerLatency)
    : up (design ((double) transitionUp, (double) stopbandUp))
    , down (design ((double) transitionDown, (double) stopbandDown))
    , integerLatency (useIntegerLatency)
{
    // The latency and the fractional delay that rounds it up, worked out by JUCE's own oversampler.
    using OS = juce::dsp::Oversampling<double>;
    // A 2x (factor 1) half-band polyphase IIR oversampler without maximum quality or integer
    // latency; only its latency is read.
    const OS reference ((size_t) maxChannels, 1, OS::filterHalfBandPolyphaseIIR, false, false);
    const double uncompensated = reference.getLatencyInSamples();

    // Worked cases: latency 3.3 gives fractionalDelay 0.7; latency 3.6 gives 0.4, raised to 1.4; a
    // whole-number latency gives 1.0, set to 0.
    fractionalDelay = 1.0 - (uncompensated - std::floor (uncompensated));
    if (fractionalDelay == 1.0)
        fractionalDelay = 0.0;
    else if (fractionalDelay < 0.618)
        fractionalDelay += 1.0;
    // The delay line's split into whole and fractional samples, as JUCE's does it.
    double whole = std::floor (fractionalDelay);
    double fraction = fractionalDelay - whole;
    // For 1.4 the split first gives whole 1 and fraction 0.4, then moves to whole 0 and fraction
    // 1.4.
    if (fraction < 0.618 && whole >= 1.0)
    {
        fraction += 1.0;
        whole -= 1.0;
    }
    // Thiran coefficient for the delay in fraction: 0.7 gives 0.3 / 1.7 ≈ 0.176, and 1.4 gives
    // -0.4 / 2.4 ≈ -0.167.
    thiranAlpha = (1.0 - fraction) / (1.0 + fraction);
    // With integer latency the Thiran delay is added: 3.3 + 0.7 = 4 and 3.6 + 1.4 = 5.
    latency = integerLatency ? uncompensated + fractionalDelay : uncompensated;
}

void Half_Band_Oversampler::initProcessing (size_t maximumBlockSize)
{
    // Two oversampled samples per input sample, with room for at least one input sample; reset
    // then clears the buffer and all filter memories.
    buffer.setSize (maxChannels, (int) (2 * juce::jmax ((size_t) 1, maximumBlockSize)), false, true, false);
    reset();
}

void Half_Band_Oversampler::reset() noexcept
{
    buffer.clear();
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        std::fill (std::begin (upStates[ch]), std::end (upStates[ch]), 0.0);
        std::fill (std::begin (downStates[ch]), std::end (downStates[ch]), 0.0);
        downDelay[ch] = thiranInput[ch] = thiranOutput[ch] = 0.0;
    }
}

juce::dsp::AudioBlock<double>
Half_Band_Oversampler::processSamplesUp (const juce::dsp::AudioBlock<const double>& input) noexcept
{
    const int channels = juce::jmin ((int) input.getNumChannels(), maxChannels);
    // n is capped at half the buffer length, so samples past the maximum block size given to
    // initProcessing are not processed.
    const int n = juce::jmin ((int) input.getNumSamples(), buffer.getNumSamples() / 2);
    const int direct = up.directStages, total = up.directStages + up.delayedStages;
    const double* a = up.coefficients.data();

    const double* in[maxChannels]{};
    double* out[maxChannels]{};
    for (int ch = 0; ch < channels; ++ch)
    {
        in[ch] = input.getChannelPointer ((size_t) ch);
        out[ch] = buffer.getWritePointer (ch);
    }

    // The states are copied to a local array, filtered there, then snapped and stored back below.
    double s[maxChannels][maxStages];
    std::copy (&upStates[0][0], &upStates[0][0] + maxChannels * maxStages, &s[0][0]);

    // Only one or two channels are filtered; with zero channels the states are simply snapped and
    // stored again.
    if (channels == 2)
    {
#if LUMENITE_HALF_BAND_SSE2
        State_Pairs pairs (s, total);
        // Unrolled form for an up design of three direct and two delayed sections; any other
        // design takes the runtime-count form.
        if (direct == 3 && total == 5)
            upStereo<3, 5> (in, out, n, a, pairs, direct, total);
        else
            upStereo<0, 0> (in, out, n, a, pairs, direct, total);
        pairs.storeTo (s, total);
#else
        // Scalar form of the same per-lane arithmetic for builds without SSE2.
        for (int i = 0; i < n; ++i)
        {
            double d0 = in[0][i], d1 = in[1][i], e0 = d0, e1 = d1;
            for (int k = 0; k < direct; ++k)
            {
                d0 = allpass (d0, a[k], s[0][k]);
                d1 = allpass (d1, a[k], s[1][k]);
            }
            for (int k = direct; k < total; ++k)
            {
                e0 = allpass (e0, a[k], s[0][k]);
                e1 = allpass (e1, a[k], s[1][k]);
            }
            out[0][2 * i] = d0;
            out[0][2 * i + 1] = e0;
            out[1][2 * i] = d1;
            out[1][2 * i + 1] = e1;
        }
#endif
    }
    else if (channels == 1)
    {
        // Mono runs the same two chains on channel 0 only.
        for (int i = 0; i < n; ++i)
        {
            double d = in[0][i], e = d;
            for (int k = 0; k < direct; ++k)
                d = allpass (d, a[k], s[0][k]);
            for (int k = direct; k < total; ++k)
                e = allpass (e, a[k], s[0][k]);
            out[0][2 * i] = d;
            out[0][2 * i + 1] = e;
        }
    }

    // As JUCE does after every block: states within 1e-8 of zero become zero.
    for (int ch = 0; ch < maxChannels; ++ch)
        for (int k = 0; k < total; ++k)
        {
            juce::dsp::util::snapToZero (s[ch][k]);
            upStates[ch][k] = s[ch][k];
        }

    // The returned block is a view of the member buffer covering at least one channel and 2n
    // samples; the caller processes it in place before processSamplesDown reads it back.
    return juce::dsp::AudioBlock<double> (buffer)
        .getSubsetChannelBlock (0, (size_t) juce::jmax (channels, 1))
        .getSubBlock (0, (size_t) (2 * n));
}

void Half_Band_Oversampler::processSamplesDown (juce::dsp::AudioBlock<double>& output) noexcept
{
    const int channels = juce::jmin ((int) output.getNumChannels(), maxChannels);
    // n counts output samples; 2n samples are read from the buffer.
    const int n = juce::jmin ((int) output.getNumSamples(), buffer.getNumSamples() / 2);
    const int direct = down.directStages, total = down.directStages + down.delayedStages;
    const double* a = down.coefficients.data();

    double s[maxChannels][maxStages];
    std::copy (&downStates[0][0], &downStates[0][0] + maxChannels * maxStages, &s[0][0]);

    const double* in[maxChannels]{};
    double* out[maxChannels]{};
    for (int ch = 0; ch < channels; ++ch)
    {
        // The down filter reads the buffer that processSamplesUp filled and the caller processed.
        in[ch] = buffer.getReadPointer (ch);
        out[ch] = output.getChannelPointer ((size_t) ch);
    }

    if (channels == 2)
    {
#if LUMENITE_HALF_BAND_SSE2
        State_Pairs pairs (s, total);
        __m128d delay = _mm_set_pd (downDelay[1], downDelay[0]);
        // Unrolled form for a down design of two direct and two delayed sections.
        if (direct == 2 && total == 4)
            downStereo<2, 4> (in, out, n, a, pairs, delay, direct, total);
        else
            downStereo<0, 0> (in, out, n, a, pairs, delay, direct, total);
        _mm_storel_pd (&downDelay[0], delay);
        _mm_storeh_pd (&downDelay[1], delay);
        pairs.storeTo (s, total);
#else
        // Scalar stereo form: each channel's delayed result waits one output sample before it is
        // averaged in.
        double delay0 = downDelay[0], delay1 = downDelay[1];
        for (int i = 0; i < n; ++i)
        {
            double d0 = in[0][2 * i], e0 = in[0][2 * i + 1];
            double d1 = in[1][2 * i], e1 = in[1][2 * i + 1];
            for (int k = 0; k < direct; ++k)
            {
                d0 = allpass (d0, a[k], s[0][k]);
                d1 = allpass (d1, a[k], s[1][k]);
            }
            for (int k = direct; k < total; ++k)
            {
                e0 = allpass (e0, a[k], s[0][k]);
                e1 = allpass (e1, a[k], s[1][k]);
            }
            out[0][i] = (delay0 + d0) * 0.5;
            out[1][i] = (delay1 + d1) * 0.5;
            delay0 = e0;
            delay1 = e1;
        }
        downDelay[0] = delay0;
        downDelay[1] = delay1;
#endif
    }
    else if (channels == 1)
    {
        // Mono form of the same decimation on channel 0.
        double delay = downDelay[0];
        for (int i = 0; i < n; ++i)
        {
            double d = in[0][2 * i], e = in[0][2 * i + 1];
            for (int k = 0; k < direct; ++k)
                d = allpass (d, a[k], s[0][k]);
            for (int k = direct; k < total; ++k)
                e = allpass (e, a[k], s[0][k]);
            out[0][i] = (delay + d) * 0.5;
            delay = e;
        }
        downDelay[0] = delay;
    }

    // The fractional delay: a first-order Thiran allpass, y = x[-1] + alpha (x - y[-1]).
#if LUMENITE_HALF_BAND_SSE2
    bool thiranDone = false;
    // The SSE2 form handles stereo; in mono, or in a build without SSE2, thiranDone stays false
    // and the scalar loop below runs every channel instead.
    if (integerLatency && fractionalDelay > 0.0 && channels == 2)
    {
        // Both channels in one register: two short chains in flight instead of one after the other.
        const __m128d alpha = _mm_set1_pd (thiranAlpha);
        __m128d previousInput = _mm_set_pd (thiranInput[1], thiranInput[0]);
        __m128d previousOutput = _mm_set_pd (thiranOutput[1], thiranOutput[0]);
        for (int i = 0; i < n; ++i)
        {
            const __m128d x = _mm_set_pd (out[1][i], out[0][i]);
            // With alpha 0.176, starting from zero memories, input 1 gives output 0.176 and then 1
            // + 0.176 × (1 - 0.176) ≈ 1.145 on the next sample of a constant 1.
            previousOutput = _mm_add_pd (previousInput, _mm_mul_pd (alpha, _mm_sub_pd (x, previousOutput)));
            previousInput = x;
            _mm_storel_pd (out[0] + i, previousOutput);
            _mm_storeh_pd (out[1] + i, previousOutput);
        }
        _mm_storel_pd (&thiranInput[0], previousInput);
        _mm_storeh_pd (&thiranInput[1], previousInput);
        _mm_storel_pd (&thiranOutput[0], previousOutput);
        _mm_storeh_pd (&thiranOutput[1], previousOutput);
        thiranDone = true;
    }
#else
    const bool thiranDone = false;
#endif
    if (integerLatency && fractionalDelay > 0.0 && !thiranDone)
        for (int ch = 0; ch < channels; ++ch)
        {
            // The Thiran memories carry over between blocks, like the allpass states.
            double previousInput = thiranInput[ch], previousOutput = thiranOutput[ch];
            for (int i = 0; i < n; ++i)
            {
                const double x = out[ch][i];
                previousOutput = previousInput + thiranAlpha * (x - previousOutput);
                previousInput = x;
                out[ch][i] = previousOutput;
            }
            thiranInput[ch] = previousInput;
            thiranOutput[ch] = previousOutput;
        }

    // Down states are snapped to zero and stored back, as is done after the up stage.
    for (int ch = 0; ch < maxChannels; ++ch)
        for (int k = 0; k < total; ++k)
        {
            juce::dsp::util::snapToZero (s[ch][k]);
            downStates[ch][k] = s[ch][k];
        }
}
