/*
 * Formats parameter values as text and reads typed text back, for the FloatTextPair and
 * BoolTextPair constants that the parameter table points to. Reading rests on scanNumber, which
 * copies the leading decimal number out of the text, and convert, which turns that copy into a
 * double with std::from_chars. leadingNumber ignores whatever follows the number, while
 * parseNumber allows only blanks after it. Each constant pairs a toText lambda with a fromText
 * lambda chosen so that a displayed text reads back to its value.
 */
#include "ParameterText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace Text
{
namespace
{
bool isAsciiDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// Copies the decimal number at the start of the text (after blanks) into `number` and
// returns the number of characters it took; 0 when the text does not start with a number.
// Only digits, one point, a sign and an exponent are taken, so words such as "nan" or "inf"
// are never numbers.
int scanNumber (const juce::String& text, std::string& number)
{
    auto p = text.getCharPointer();
    int position = 0;
    auto advance = [&]
    {
        ++p;
        ++position;
    };
    auto take = [&]
    {
        number.push_back ((char) *p);
        advance();
    };

    while (!p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
        advance();

    // A minus is copied but a plus only skipped, since std::from_chars does not accept a leading
    // plus.
    if (*p == '-')
        take();
    else if (*p == '+')
        advance();

    bool digits = false;
    while (isAsciiDigit (*p))
    {
        take();
        digits = true;
    }
    if (*p == '.')
    {
        take();
        while (isAsciiDigit (*p))
        {
            take();
            digits = true;
        }
    }
    // A sign or point with no digit, as in "-" or ".", gives no number; ".5" and "5." both count.
    if (!digits)
    {
        number.clear();
        return 0;
    }

    // The exponent is kept only when a digit follows the e and its optional sign, so "3e" reads 3
    // and leaves the e unscanned, while "2e-3" takes all four characters.
    if (*p == 'e' || *p == 'E')
    {
        auto q = p + 1;
        std::string exponent{"e"};
        if (*q == '+' || *q == '-')
            exponent.push_back ((char) *q++);
        if (isAsciiDigit (*q))
        {
            while (isAsciiDigit (*q))
                exponent.push_back ((char) *q++);
            position += (int) exponent.size();
            p = q;
            number += exponent;
        }
    }
    // position also counts skipped blanks and a plus; e.g. "  -1.5dB" copies "-1.5" and returns 6,
    // so text.substring (6) starts at the unit.
    return position;
}

// Converts scanned text without locale or overflow surprises; out of range counts as none.
bool convert (const std::string& number, double& value)
{
    const auto* first = number.data();
    const auto* last = first + number.size();
    // from_chars ignores the locale; ptr == last requires every scanned character to be used, and
    // out-of-range or non-finite results are rejected.
    const auto result = std::from_chars (first, last, value);
    return result.ec == std::errc() && result.ptr == last && std::isfinite (value);
}
} // namespace

double leadingNumber (const juce::String& text)
{
    std::string number;
    double value = 0.0;
    // No number, or one that fails to convert, reads as 0.0; text after the number is ignored, so
    // "12ms" gives 12.
    if (scanNumber (text, number) > 0 && convert (number, value))
        return value;
    return 0.0;
}

bool parseNumber (const juce::String& text, double& value)
{
    std::string number;
    const int length = scanNumber (text, number);
    // Only blanks may follow the number, so "12" succeeds while "12 dB" fails.
    return length > 0 && text.substring (length).trim().isEmpty() && convert (number, value);
}

// Always one decimal place, e.g. 4 becomes "4.0".
juce::String oneDecimal (float value) { return juce::String (value, 1); }

namespace
{
// The text without a unit at its end, when the unit is there; otherwise the whole text.
juce::String withoutSuffix (const juce::String& text, const char* unit)
{
    // The match ignores case and trailing blanks, e.g. "-6 DB " becomes "-6 "; text without the
    // unit comes back whole and untrimmed.
    return text.trimEnd().endsWithIgnoreCase (unit) ? text.trimEnd().dropLastCharacters ((int) std::strlen (unit))
                                                    : text;
}

float number (const juce::String& text) { return (float) leadingNumber (text); }

juce::String percentOrWords (float v, const char* low, const char* high)
{
    // Only exactly 0 and 100 get words; 25 shows as "25.0%".
    if (v == 0.0f)
        return low;
    if (v == 100.0f)
        return high;
    return oneDecimal (v) + "%";
}

// The two words of percentOrWords read back as 0 and 100 (any case, blanks around them ignored), so a
// displayed "Soft" or "Wet" restores the value it shows; any other text reads its leading number.
float percentOrWordsValue (const juce::String& text, const char* low, const char* high)
{
    const auto word = text.trim();
    if (word.equalsIgnoreCase (low))
        return 0.0f;
    if (word.equalsIgnoreCase (high))
        return 100.0f;
    return number (text);
}

juce::String plainForm (float v)
{
    // Whole values under a million print without decimals, e.g. 120 gives "120"; others use
    // juce::String's float form.
    if (v == std::round (v) && std::abs (v) < 1.0e6f)
        return juce::String ((int) v);
    return juce::String (v);
}
} // namespace

// 0 shows as "Off", which reads back as 0 because it has no leading number.
const FloatTextPair Percent2_w_Off{[] (float v, int) -> juce::String
                                   { return v == 0.0f ? juce::String ("Off") : oneDecimal (v) + "%"; },
                                   [] (const juce::String& t) { return number (t); }};

const FloatTextPair Knee{[] (float v, int) { return percentOrWords (v, "Hard", "Soft"); },
                         [] (const juce::String& t) { return percentOrWordsValue (t, "Hard", "Soft"); }};

const FloatTextPair Peak_RMS{[] (float v, int) { return percentOrWords (v, "Peak", "RMS"); },
                             [] (const juce::String& t) { return percentOrWordsValue (t, "Peak", "RMS"); }};

const FloatTextPair WetDry{[] (float v, int) { return percentOrWords (v, "Dry", "Wet"); },
                           [] (const juce::String& t) { return percentOrWordsValue (t, "Dry", "Wet"); }};

// 19, the range start, shows as "Off" and other values as whole hertz such as "120Hz"; "Off" has
// no leading number and reads back as 0.
const FloatTextPair SideChain{[] (float v, int) -> juce::String
                              { return v == 19.0f ? juce::String ("Off") : plainForm (v) + "Hz"; },
                              [] (const juce::String& t) { return number (t); }};

// Exactly "On", or any text whose leading number is at least 0.5 such as "1", reads as on; the
// comparison with "On" is case-sensitive.
const BoolTextPair OnOff1{[] (bool v, int) -> juce::String { return v ? "On" : "Off"; },
                          [] (const juce::String& t) { return t == "On" || leadingNumber (t) >= 0.5; }};

const FloatTextPair Decibel{[] (float v, int) { return oneDecimal (v) + "dB"; },
                            [] (const juce::String& t) { return number (withoutSuffix (t, "dB")); }};

// Shown as "1:4.0"; reading drops a leading "1:" after blanks, so "1:4" and "4" both give 4.
const FloatTextPair RatioText{[] (float v, int) { return "1:" + oneDecimal (v); },
                              [] (const juce::String& t)
                              {
                                  const auto trimmed = t.trimStart();
                                  return number (trimmed.startsWith ("1:") ? trimmed.substring (2) : trimmed);
                              }};

// Shown in milliseconds; reading converts by suffix: "250us" gives 0.25, "0.5s" gives 500, and
// "10ms" or a bare "10" give 10. The "us" test comes first and "ms" is excluded from the seconds
// case because all three end in s.
const FloatTextPair Time{[] (float v, int) { return oneDecimal (v) + "ms"; },
                         [] (const juce::String& t)
                         {
                             const auto s = t.trimEnd();
                             if (s.endsWithIgnoreCase ("us"))
                                 return (float) (leadingNumber (s.dropLastCharacters (2)) * 0.001);
                             if (s.endsWithIgnoreCase ("s") && !s.endsWithIgnoreCase ("ms"))
                                 return (float) (leadingNumber (s.dropLastCharacters (1)) * 1000.0);
                             return number (withoutSuffix (s, "ms"));
                         }};

// Only a trailing "ms" is stripped; the value stays in milliseconds.
const FloatTextPair Lookahead{[] (float v, int) { return oneDecimal (v) + "ms"; },
                              [] (const juce::String& t) { return number (withoutSuffix (t, "ms")); }};

// This and the bool pairs below read true only for their exact, case-sensitive on-word; any other
// text reads false.
const BoolTextPair AutoManual{[] (bool v, int) -> juce::String { return v ? "Auto" : "Manual"; },
                              [] (const juce::String& t) { return t == "Auto"; }};

const BoolTextPair FeedBackForward{[] (bool v, int) -> juce::String { return v ? "FeedBack" : "FeedForward"; },
                                   [] (const juce::String& t) { return t == "FeedBack"; }};

const BoolTextPair MsStereo{[] (bool v, int) -> juce::String { return v ? "MS" : "Stereo"; },
                            [] (const juce::String& t) { return t == "MS"; }};

const BoolTextPair StereoLinkText{[] (bool v, int) -> juce::String { return v ? "Stereo Link" : "No Link"; },
                                  [] (const juce::String& t) { return t == "Stereo Link"; }};
} // namespace Text
