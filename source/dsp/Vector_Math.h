#pragma once

// Natural logarithms and exponentials of short blocks of doubles, for the detectors' level
// conversions. On processors with AVX2 four values go at once (chosen at run time); elsewhere each
// value goes through std::log or std::exp. Both forms stay within two units in the last place of
// the exact result, so the two differ from each other (and from std::log / std::exp) only there.
//
// Any thread; nothing allocates. in and out may be the same array.
namespace Vector_Math
{
// out[i] = ln (in[i]). Zero, subnormal, negative and non-finite values take std::log's slower
// path and give its results (-inf, NaN, ...): callers keep silence off it with a floor.
void logs (const double* in, double* out, int n) noexcept;

// out[i] = e^in[i]. Values beyond +-708 and NaN take std::exp's path and give its results.
void exps (const double* in, double* out, int n) noexcept;

// Whether the four-wide forms run on this processor.
bool usesVectorForms() noexcept;
} // namespace Vector_Math
