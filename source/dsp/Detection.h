#pragma once

// Applied-reduction rules of the Modern detector. Inputs and results are gain reductions in dB (>= 0).
class Detection
{
public:
    virtual ~Detection() = default;

    // Overwrites the detection state.
    virtual void setState (double value) = 0;

    // Turns the smoothed reduction (input) into the applied reduction; floor is the static reduction.
    virtual double process (const double& input, const double& floor) = 0;
};

// Applies the smoothed reduction as it is.
class No_Opto_Detection : public virtual Detection
{
public:
    void setState (double value) override { state = value; }

    double process (const double& input, const double&) override
    {
        state = input;
        return input;
    }

    double state = 0.0;
};

// Soft floor: while the smoothed reduction lags the static one, the applied reduction stays within
// `range` dB of the static reduction.
class Opto_Detection : public virtual Detection
{
public:
    void setState (double value) override { state = value; }

    double process (const double& input, const double& floor) override
    {
        state = input;
        return applied (state, floor, range);
    }

    // The applied reduction for a smoothed reduction and a static one, without the state.
    static double applied (double input, double floor, double range) noexcept
    {
        return floor > input ? floor - (range - range / ((floor - input) * 0.01666667 + 1.0)) : input;
    }

    double range = 60.0;
    double state = 0.0;
};
