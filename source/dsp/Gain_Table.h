#pragma once

// 257 linear gains, entry i = 10^((i - 128) / 20) at single-precision accuracy, read with linear
// interpolation at dB + 128. The glue detectors use it in place of a power function.
class Gain_Table
{
public:
    static constexpr int size = 257;

    // Linear gain for a gain in dB (table lookup with linear interpolation). The position is held inside
    // the table (-128 dB .. +128 dB), so no detector level can read outside it; NaN reads as 0 dB.
    static double lookup (double gainDb) noexcept;

    // Entry i of the table, 0 <= i < size.
    static double entry (int index) noexcept;
};
