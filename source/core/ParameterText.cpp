#include "ParameterText.h"

#include <cmath>

namespace Text
{
double leadingNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (!p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    // Copy only the characters that form a decimal number, so words such as "nan" or
    // "inf" are never read as numbers.
    juce::String number;
    auto accept = [&] (juce::juce_wchar c)
    {
        number << juce::String::charToString (c);
        ++p;
    };

    if (*p == '+' || *p == '-')
        accept (*p);

    bool digits = false;
    while (juce::CharacterFunctions::isDigit (*p))
    {
        accept (*p);
        digits = true;
    }
    if (*p == '.')
    {
        accept (*p);
        while (juce::CharacterFunctions::isDigit (*p))
        {
            accept (*p);
            digits = true;
        }
    }
    if (!digits)
        return 0.0;

    if (*p == 'e' || *p == 'E')
    {
        auto expStart = p;
        juce::String exponent{"e"};
        ++p;
        if (*p == '+' || *p == '-')
        {
            exponent << juce::String::charToString (*p);
            ++p;
        }
        if (juce::CharacterFunctions::isDigit (*p))
        {
            while (juce::CharacterFunctions::isDigit (*p))
            {
                exponent << juce::String::charToString (*p);
                ++p;
            }
            number << exponent;
        }
        else
        {
            p = expStart;
        }
    }

    const auto value = number.getDoubleValue();
    return std::isfinite (value) ? value : 0.0;
}

juce::String oneDecimal (float value) { return juce::String (value, 1); }

namespace
{
// The text without a unit at its end, when the unit is there; otherwise the whole text.
juce::String withoutSuffix (const juce::String& text, const char* unit)
{
    return text.trimEnd().endsWithIgnoreCase (unit) ? text.trimEnd().dropLastCharacters ((int) std::strlen (unit))
                                                    : text;
}

float number (const juce::String& text) { return (float) leadingNumber (text); }

juce::String percentOrWords (float v, const char* low, const char* high)
{
    if (v == 0.0f)
        return low;
    if (v == 100.0f)
        return high;
    return oneDecimal (v) + "%";
}

juce::String plainForm (float v)
{
    if (v == std::round (v) && std::abs (v) < 1.0e6f)
        return juce::String ((int) v);
    return juce::String (v);
}
} // namespace

const FloatTextPair Percent2_w_Off{[] (float v, int) -> juce::String
                                   { return v == 0.0f ? juce::String ("Off") : oneDecimal (v) + "%"; },
                                   [] (const juce::String& t) { return number (t); }};

const FloatTextPair Knee{[] (float v, int) { return percentOrWords (v, "Hard", "Soft"); },
                         [] (const juce::String& t) { return number (t); }};

const FloatTextPair Peak_RMS{[] (float v, int) { return percentOrWords (v, "Peak", "RMS"); },
                             [] (const juce::String& t) { return number (t); }};

const FloatTextPair WetDry{[] (float v, int) { return percentOrWords (v, "Dry", "Wet"); },
                           [] (const juce::String& t) { return number (t); }};

const FloatTextPair SideChain{[] (float v, int) -> juce::String
                              { return v == 19.0f ? juce::String ("Off") : plainForm (v) + "Hz"; },
                              [] (const juce::String& t) { return number (t); }};

const BoolTextPair OnOff1{[] (bool v, int) -> juce::String { return v ? "On" : "Off"; },
                          [] (const juce::String& t) { return t == "On" || leadingNumber (t) >= 0.5; }};

const FloatTextPair Decibel{[] (float v, int) { return oneDecimal (v) + "dB"; },
                            [] (const juce::String& t) { return number (withoutSuffix (t, "dB")); }};

const FloatTextPair RatioText{[] (float v, int) { return "1:" + oneDecimal (v); },
                              [] (const juce::String& t)
                              {
                                  const auto trimmed = t.trimStart();
                                  return number (trimmed.startsWith ("1:") ? trimmed.substring (2) : trimmed);
                              }};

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

const FloatTextPair Lookahead{[] (float v, int) { return oneDecimal (v) + "ms"; },
                              [] (const juce::String& t) { return number (withoutSuffix (t, "ms")); }};

const BoolTextPair AutoManual{[] (bool v, int) -> juce::String { return v ? "Auto" : "Manual"; },
                              [] (const juce::String& t) { return t == "Auto"; }};

const BoolTextPair FeedBackForward{[] (bool v, int) -> juce::String { return v ? "FeedBack" : "FeedForward"; },
                                   [] (const juce::String& t) { return t == "FeedBack"; }};

const BoolTextPair MsStereo{[] (bool v, int) -> juce::String { return v ? "MS" : "Stereo"; },
                            [] (const juce::String& t) { return t == "MS"; }};

const BoolTextPair StereoLinkText{[] (bool v, int) -> juce::String { return v ? "Stereo Link" : "No Link"; },
                                  [] (const juce::String& t) { return t == "Stereo Link"; }};
} // namespace Text
