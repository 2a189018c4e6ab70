#pragma once

#include <juce_core/juce_core.h>

// Value/text conversions of the float and bool parameters. Each pair turns a value in the
// parameter's own units into its display text and a typed text back into a value.
struct FloatTextPair
{
    juce::String (*toText) (float value, int maximumLength);
    float (*fromText) (const juce::String& text);
};

struct BoolTextPair
{
    juce::String (*toText) (bool value, int maximumLength);
    bool (*fromText) (const juce::String& text);
};

namespace Text
{
extern const FloatTextPair Percent2_w_Off; // "Off" at 0, else "12.3%"
extern const FloatTextPair Knee;           // "Hard" / "12.3%" / "Soft"
extern const FloatTextPair Peak_RMS;       // "Peak" / "12.3%" / "RMS"
extern const FloatTextPair WetDry;         // "Dry" / "12.3%" / "Wet"
extern const FloatTextPair SideChain;      // "Off" at 19 Hz, else "120Hz"
extern const BoolTextPair OnOff1;          // "On" / "Off"

// The pairs that only the parameter layout uses
extern const FloatTextPair Decibel;   // "-12.3dB"
extern const FloatTextPair RatioText; // "1:4.0"
extern const FloatTextPair Time;      // "10.0ms"; typed "us" and "s" are converted
extern const FloatTextPair Lookahead; // "5.0ms"
extern const BoolTextPair AutoManual;
extern const BoolTextPair FeedBackForward;
extern const BoolTextPair MsStereo;
extern const BoolTextPair StereoLinkText;

// The number at the start of a text: optional blanks, sign, digits, point, exponent.
// Text without such a number, and numbers that do not fit a double, read as 0.
double leadingNumber (const juce::String& text);

// The whole text (blanks around it aside) as such a number. False for anything else,
// including numbers that do not fit a double.
bool parseNumber (const juce::String& text, double& value);

// Fixed-point form with one decimal ("-12.3", "0.0", "250.0").
juce::String oneDecimal (float value);
} // namespace Text
