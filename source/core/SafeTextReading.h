#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <limits>

// Readings of numbers and switches stored as text, for text from outside (state chunks, the
// settings and preset files). The framework's own conversions overflow a signed int (undefined behaviour) on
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

// The framework's readers of numbers overflow a signed integer (undefined behaviour) on an
// integer of more than 18 significant digits or an exponent of more than nine; no value
// of ours needs either. The limits are counted from the first digit that is not a leading zero.
inline bool digitRunTooLong (int significantDigits, bool inExponent)
{
    return significantDigits > (inExponent ? 9 : 18);
}

// The text of a file or document from outside: UTF-8 (a leading byte-order mark skipped), or UTF-16
// with its byte-order mark. False for bytes that are neither: a NUL or malformed UTF-8 would let
// the guard below and the framework's JSON parser read different characters.
inline bool textFromBytes (const void* data, size_t size, juce::String& text)
{
    text = {};
    const auto* bytes = static_cast<const unsigned char*> (data);
    if (size == 0 || data == nullptr)
        return true;
    if (size > (size_t) std::numeric_limits<int>::max())
        return false;

    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes) ||
                      juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes)))
    {
        text = juce::String::createStringFromData (bytes, (int) size);
        return true;
    }

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
        bytes += 3, size -= 3;

    const auto* chars = reinterpret_cast<const char*> (bytes);
    if (std::memchr (chars, 0, size) != nullptr || !juce::CharPointer_UTF8::isValidString (chars, (int) size))
        return false;
    text = juce::String::fromUTF8 (chars, (int) size);
    return true;
}

// Settings files, preset files and update documents are small objects of short values. Text the
// framework's JSON parser cannot read safely is refused as unparsable: nesting thousands deep (the
// parser recurses once per level and would exhaust the stack), numbers too long for its readers,
// and a '-' that is not followed by a digit.
inline bool jsonUnsafeToParse (const juce::String& text)
{
    constexpr int maxDepth = 32;
    int depth = 0;
    juce::juce_wchar quote = 0; // the quote of the string being read, 0 outside strings
    bool escaped = false;
    int digits = 0;          // significant digits of the run of digits being read
    bool inExponent = false; // that run follows an 'e' or 'E' and its sign
    juce::juce_wchar previous = 0;

    // Read the way the parser reads, so that both see the same characters in malformed UTF-8.
    for (auto p = text.getCharPointer();;)
    {
        const auto c = p.getAndAdvance();
        if (c == 0)
            break;

        if (quote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
            continue;
        }

        // The parser takes the character after a '-' as a digit, even the end of the text.
        if (c == '-' && !(*p >= '0' && *p <= '9'))
            return true;

        if (c >= '0' && c <= '9')
        {
            if (digits > 0 || c != '0')
                ++digits;
            if (digitRunTooLong (digits, inExponent))
                return true;
        }
        else
        {
            digits = 0;
            inExponent = c == 'e' || c == 'E' || ((c == '+' || c == '-') && (previous == 'e' || previous == 'E'));
        }
        previous = c;

        if (c == '"' || c == '\'')
            quote = c;
        else if (c == '{' || c == '[')
        {
            if (++depth > maxDepth)
                return true;
        }
        else if (c == '}' || c == ']')
            depth = juce::jmax (0, depth - 1);
    }
    return false;
}
} // namespace SafeText
