#pragma once

// Odd polynomial approximations of sin(x) for 0 <= x <= pi/2, evaluated in double precision.
// The coefficients are the single-precision roundings of the Abramowitz-Stegun fits 4.3.97 (degree 11)
// and 4.3.96 (degree 5). Callers clamp the argument; outside that range the polynomials are used as they are.

inline double sinePoly11 (double x) noexcept
{
    const double s = x * x;
    return x * (1.0 +
                s * (-0.1666666716337204 +
                     s * (0.008333331905305386 + s * (-0.00019840900495182723 +
                                                      s * (2.7526000394573202e-06 + s * (-2.3900000201138027e-08))))));
}

inline double sinePoly5 (double x) noexcept
{
    const double s = x * x;
    return x * (1.0 + s * (0.00761000020429492 * s - 0.1660500019788742));
}
