#pragma once

#include <juce_core/juce_core.h>

#include <limits>

// Readings of numbers and switches stored as text, for text from outside (state chunks, the
// settings file). The framework's own conversions overflow a signed int (undefined behaviour) on
// an exponent of more than nine significant digits and negate INT_MIN when "-2147483648" is read
// as an integer; these avoid both and otherwise read the way the framework does.
namespace SafeText
{
// True when an exponent in the text has more significant digits than the framework's reader holds.
inline bool hasOverlongExponent (const juce::String& text)
{
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        if (*p != 'e' && *p != 'E')
            continue;
        auto q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        int digits = 0;
        for (; *q >= '0' && *q <= '9'; ++q)
            if ((digits > 0 || *q != '0') && ++digits > 9)
                return true;
    }
    return false;
}

// The framework's reading of a number, or not-a-number when the exponent is too long for it
// (such a value lies far outside every range anyway).
inline double number (const juce::String& text)
{
    return hasOverlongExponent (text) ? std::numeric_limits<double>::quiet_NaN() : text.getDoubleValue();
}

// A switch: on for "true", "yes" or a leading integer other than zero.
inline bool flag (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.equalsIgnoreCase ("true") || trimmed.equalsIgnoreCase ("yes"))
        return true;

    auto p = trimmed.getCharPointer();
    if (*p == '-')
        ++p;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (*p != '0')
            return true;
    return false;
}

// The same readings for a property or JSON value: strings as above, other types as they are.
inline double number (const juce::var& value) { return value.isString() ? number (value.toString()) : (double) value; }

inline bool flag (const juce::var& value) { return value.isString() ? flag (value.toString()) : (bool) value; }
} // namespace SafeText
