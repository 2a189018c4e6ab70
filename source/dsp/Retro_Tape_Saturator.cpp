#include "Retro_Tape_Saturator.h"

#include "SinePoly.h"

#include <cmath>

namespace
{
constexpr double angleLimit = 1.57079633;

// sin-shaped saturation of |x| up to pi/2, with the sign of x (zero counts as negative, giving -0).
inline double saturate (double x) noexcept
{
    // The same as std::fmin (a NaN magnitude gives the limit) without a library call.
    const double a = std::abs (x);
    const double y = sinePoly5 (a < angleLimit ? a : angleLimit);
    return x > 0.0 ? y : -y;
}

// Sum of the history taps, far taps weighted least. Each distance is 3 plus 1 or a prime.
inline double historySum (const double* h) noexcept
{
    const double g1 = h[130] + h[116] + h[112] + h[110] + h[106] + h[104] + h[100] + h[92] + h[86];
    const double g2 =
        h[82] + h[76] + h[74] + h[70] + h[64] + h[62] + h[56] + h[50] + h[46] + h[44] + h[40] + h[34] + h[32];
    const double g3 = h[26] + h[22] + h[20] + h[16] + h[14];
    const double g4 = h[10] + h[8] + h[6];
    const double g5 = h[5] + h[4];
    return ((((g1 * 0.5 + g2) * 0.5 + g3) * 0.5 + g4) * 0.5 + g5) * 0.0078125;
}
} // namespace

Retro_Tape_Saturator::Retro_Tape_Saturator()
    : inputTrim (std::pow (10.0, -0.09))
    , outputTrim (std::pow (10.0, -0.432))
{
}

void Retro_Tape_Saturator::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    overallScale = sampleRate * (1.0 / 44100.0);

    const double s = speedSetting;
    tapeSpeed = ((s * s) * (s * s) * 148.5 + 1.5) * 1.1;

    highpassAmount = tapeSpeed * 0.00232558 / overallScale;
    fastTaper = 1.0 + (tapeSpeed * 0.06666667) / overallScale;
    slowTaper = 1.0 + (2.0 / (tapeSpeed * tapeSpeed)) / overallScale;
    lowSpeedScale = (5.0 / tapeSpeed) * overallScale;
    fastTaperReciprocal = 1.0 / fastTaper;
    slowTaperReciprocal = 1.0 / slowTaper;
    lowSpeedScaleReciprocal = 1.0 / lowSpeedScale;
}

int32_t Retro_Tape_Saturator::currentPosition() noexcept
{
    if (historyPosition < 0 || historyPosition > historyLength - 1)
        historyPosition = historyLength - 1;
    return historyPosition;
}

void Retro_Tape_Saturator::advance() noexcept
{
    alternate = !alternate;
    --historyPosition;
}

double Retro_Tape_Saturator::processSample (double x, ChannelState& state, int32_t position) noexcept
{
    const double k = highpassAmount;
    double& highpass = alternate ? state.highpassStateA : state.highpassStateB;
    highpass = (1.0 - k) * highpass + k * x;
    x -= highpass;

    const double y = saturate (x * inputTrim);

    // Every value is written twice, 131 slots apart, so the taps read p + d without a wrap test.
    double* history = state.tapeHistory + position;
    history[0] = y;
    history[historyLength - 1] = y;

    double& fast = alternate ? state.fastStateA : state.fastStateB;
    double& slow = alternate ? state.slowStateA : state.slowStateB;
    fast = fast * fastTaperReciprocal + y;
    slow = slow * slowTaperReciprocal + historySum (history);
    const double z = (fast - slow * slowTaperReciprocal) * fastTaperReciprocal * lowSpeedScaleReciprocal;

    return saturate (z) * outputTrim;
}

void Retro_Tape_Saturator::processMono (double* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const int32_t p = currentPosition();
        samples[i] = processSample (samples[i], left, p);
        advance();
    }
}

void Retro_Tape_Saturator::processStereo (double* leftSamples, double* rightSamples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const int32_t p = currentPosition();
        leftSamples[i] = processSample (leftSamples[i], left, p);
        rightSamples[i] = processSample (rightSamples[i], right, p);
        advance();
    }
}
