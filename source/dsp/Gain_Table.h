#pragma once

// 257 linear gains, entry i = 10^((i - 128) / 20), read with linear interpolation at dB + 128.
class Gain_Table
{
public:
    static constexpr int size = 257;

    // Linear gain for a gain in dB (table lookup with linear interpolation).
    static double lookup (double gainDb);

    // Entry i of the table, 0 <= i < size.
    static double entry (int index);
};
