// Display texts and typed input of every kind of parameter, through the real parameters.
#include "core/ParameterText.h"
#include "core/PluginProcessor.h"
#include "support/TextRoundTrip.h"

#include <gtest/gtest.h>

namespace ParameterTextTests
{
namespace
{
// One expected display text: a value in the parameter's units and the text it must produce.
struct TextCase
{
    const char* id;
    float value; // in the parameter's own units
    const char* text;
};

struct InputCase
{
    const char* id;
    const char* typed;
    float expected; // in the parameter's own units, after the range's clamp and snap
};

class ParameterTextTest : public ::testing::Test
{
protected:
    KQ_Plugin_Template processor;

    juce::RangedAudioParameter& param (const char* id) { return *processor.apvts.getParameter (id); }

    // Converts to normalised first and asks getText, as a host does; the default maximum of 1024
    // never cuts a text short.
    juce::String display (const char* id, float value, int maxLength = 1024)
    {
        auto& p = param (id);
        return p.getText (p.convertTo0to1 (value), maxLength);
    }

    // getValueForText returns a normalised value, so converting back to units brings in the
    // range's clamp and snap.
    float typed (const char* id, const char* text)
    {
        auto& p = param (id);
        return p.convertFrom0to1 (p.getValueForText (text));
    }
};
} // namespace

TEST_F (ParameterTextTest, DisplayTexts)
{
    // Range ends show words where the parameter has them (Knee 0 is "Hard", 100 is "Soft", 99.9
    // stays a percentage), and a Threshold of -0.04 keeps its minus sign as "-0.0dB".
    const TextCase cases[] = {
        {"Threshold", -0.04f, "-0.0dB"},
        {"Input", 0.0f, "0.0dB"},
        {"Output", 2.5f, "2.5dB"},
        {"Range", -60.0f, "-60.0dB"},
        {"Ratio", 4.0f, "1:4.0"},
        {"Ratio", 20.0f, "1:20.0"},
        {"Attack", 0.1f, "0.1ms"},
        {"Release", 500.0f, "500.0ms"},
        {"LookAhead Time", 5.0f, "5.0ms"},
        {"Knee", 25.0f, "25.0%"},
        {"Knee", 0.0f, "Hard"},
        {"Knee", 100.0f, "Soft"},
        {"Knee", 99.9f, "99.9%"},
        {"Peak RMS", 0.0f, "Peak"},
        {"Peak RMS", 100.0f, "RMS"},
        {"Peak RMS", 50.0f, "50.0%"},
        {"Master Mix", 0.0f, "Dry"},
        {"Master Mix", 100.0f, "Wet"},
        {"Master Mix", 33.3f, "33.3%"},
        {"SC Filter", 19.0f, "Off"},
        {"SC Filter", 20.0f, "20Hz"},
        {"SC Filter", 800.0f, "800Hz"},
        {"Noise", 0.03f, "0.0%"},
        {"Noise", 0.0f, "Off"},
        {"Preamp Mix", 45.0f, "45.0%"},
        {"Glue MIX", 0.0f, "Off"},
        {"Punch", 100.0f, "100.0%"},
        {"Stereo Link", 0.0f, "No Link"},
        {"Stereo Link", 1.0f, "Stereo Link"},
        {"Bypass", 1.0f, "On"},
        {"Bypass", 0.0f, "Off"},
        {"AutoGain", 1.0f, "Auto"},
        {"Auto Attack", 0.0f, "Manual"},
        {"FeedBack", 1.0f, "FeedBack"},
        {"FeedBack", 0.0f, "FeedForward"},
        {"MS Mode", 1.0f, "MS"},
        {"MS Mode", 0.0f, "Stereo"},
        {"Comp Mode", 3.0f, "Studio Master"},
        {"Analog Flavor", 5.0f, "British Green "},
    };

    for (const auto& c : cases)
        EXPECT_EQ (display (c.id, c.value), c.text) << c.id << " at " << c.value;
}

TEST_F (ParameterTextTest, TextIsNeverShortenedToTheHostsMaximum)
{
    // Maxima of 2 and 3 characters are ignored and the full text comes back.
    EXPECT_EQ (display ("Release", 500.0f, 2), "500.0ms");
    EXPECT_EQ (display ("Stereo Link", 1.0f, 3), "Stereo Link");
}

TEST_F (ParameterTextTest, TypedInput)
{
    // Time units convert to milliseconds ("300us" gives 0.3, "0.2s" gives 200), and "2s" is then
    // clamped to 250 for Attack and 500 for Release. An empty Ratio reads as 0 and is clamped to
    // 1. Words ignore case and surrounding whitespace, but "Soft knee" is not a whole word and
    // reads as 0. "nanms" reads as 0 and is clamped to Attack's 0.1 minimum.
    const InputCase cases[] = {
        // with and without units
        {"Ratio", "1:4.0", 4.0f},
        {"Ratio", "4", 4.0f},
        {"Ratio", "", 1.0f},
        {"Input", "-20", -20.0f},
        {"Input", "-20.0dB", -20.0f},
        {"Input", "-20 dB", -20.0f},
        {"Threshold", "-12.5dB", -12.5f},
        {"LookAhead Time", "5.0ms", 5.0f},
        {"LookAhead Time", "12", 12.0f},
        {"LookAhead Time", "7.4", 7.0f},
        // time units
        {"Attack", "10.0ms", 10.0f},
        {"Attack", "10 ms", 10.0f},
        {"Attack", "300us", 0.3f},
        {"Attack", "0.2s", 200.0f},
        {"Attack", "2s", 250.0f},
        {"Release", "2s", 500.0f},
        {"Attack", "0.05", 0.1f},
        // words and percentages
        {"Knee", "45.0%", 45.0f},
        {"Knee", "Hard", 0.0f},
        {"SC Filter", "120Hz", 120.0f},
        {"SC Filter", "Off", 19.0f},
        {"SC Filter", "900", 800.0f},
        {"Master Mix", "Wet", 100.0f},
        {"Master Mix", " dry ", 0.0f},
        {"Master Mix", "WET", 100.0f},
        {"Knee", "soft", 100.0f},
        {"Knee", "\tHard", 0.0f},
        {"Knee", "Soft knee", 0.0f}, // only the whole word counts
        {"Peak RMS", "rms ", 100.0f},
        {"Peak RMS", "Peak", 0.0f},
        {"Noise", "12.34%", 12.34f},
        // malformed and non-finite text reads as 0 before the range's clamp
        {"Input", "nan", 0.0f},
        {"Input", "nandB", 0.0f},
        {"Input", "inf", 0.0f},
        {"Input", "-infdB", 0.0f},
        {"Attack", "nanms", 0.1f},
        {"Threshold", "1e999", 0.0f},
        {"Threshold", "abc", 0.0f},
        {"Output", "  +3.5e0dB", 3.5f},
    };

    for (const auto& c : cases)
    {
        const auto value = typed (c.id, c.typed);
        // Finiteness is checked on its own, so a NaN is reported as such rather than only as a
        // failed comparison.
        EXPECT_TRUE (std::isfinite (value)) << c.id << " '" << c.typed << "'";
        EXPECT_NEAR (value, c.expected, 1.0e-4f) << c.id << " '" << c.typed << "'";
    }
}

TEST_F (ParameterTextTest, EveryDisplayTextReadsBack)
{
    for (const auto& id : ParamIds::all())
    {
        auto& p = *processor.apvts.getParameter (id);
        expectTextsReadBack (p, p);
    }
}

TEST_F (ParameterTextTest, TypedSwitches)
{
    // Switch words match case exactly ("on" gives 0 where "On" gives 1), and numbers switch at one
    // half: "0.4" gives 0, "0.5" gives 1.
    const InputCase cases[] = {
        {"Bypass", "On", 1.0f},
        {"Bypass", "on", 0.0f},
        {"Bypass", "1", 1.0f},
        {"Bypass", "0.4", 0.0f},
        {"Bypass", "Off", 0.0f},
        {"SC Listen", "0.5", 1.0f},
        {"Stereo Link", "Stereo Link", 1.0f},
        {"Stereo Link", "stereo link", 0.0f},
        {"AutoGain", "Auto", 1.0f},
        {"AutoGain", "Manual", 0.0f},
        {"FeedBack", "FeedBack", 1.0f},
        {"FeedBack", "feedback", 0.0f},
        {"MS Mode", "MS", 1.0f},
        {"MS Mode", "Stereo", 0.0f},
        {"OverSampling", "nan", 0.0f},
    };

    // Switches give exactly 0 or 1, so these compare without tolerance.
    for (const auto& c : cases)
        EXPECT_EQ (typed (c.id, c.typed), c.expected) << c.id << " '" << c.typed << "'";
}

TEST (LeadingNumber, ReadsOnlyDecimalNumbers)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    // Leading whitespace and a sign are accepted, and an unfinished exponent is dropped ("1e+"
    // gives 1). Words such as nan and inf, an overflow such as 1e400, and text with no leading
    // digits all give 0. "-0.0" passes because it compares equal to 0.0.
    const Case cases[] = {
        {"12.5abc", 12.5},
        {"  -3", -3.0},
        {"+.5", 0.5},
        {"1e3x", 1000.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {".", 0.0},
        {"-", 0.0},
        {"nan", 0.0},
        {"inf", 0.0},
        {"1e400", 0.0},
        {"", 0.0},
        {"x12", 0.0},
        {"7.", 7.0},
        {"-0.0", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ (Text::leadingNumber (c.text), c.expected) << "'" << c.text << "'";
}
} // namespace ParameterTextTests
