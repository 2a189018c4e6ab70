/*
 * Builds a fresh processor in each test and checks its parameters against fixed expectations: the
 * IDs and names of the 32 host parameters in order, then a gain-reduction meter kept outside the
 * state tree. Further tests cover the normalised defaults and the values at the midpoint of skewed
 * ranges, the clamping and snapping of values set through the host's normalised interface, and the
 * exact texts of the choice items, down to a trailing space.
 */
#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

namespace ParameterLayoutTests
{
namespace
{
// The host sees parameters in this order by index, and each one's ID equals its display name.
const char* const expectedOrder[] = {
    "Comp Mode",   "Preamp Spice",  "Preamp Mix", "Analog Flavor",  "Glue Magic", "Glue MIX",     "Input",
    "Threshold",   "Ratio",         "Attack",     "Auto Attack",    "Release",    "Auto Release", "Punch",
    "Groove",      "Imager",        "Output",     "LookAhead Time", "Knee",       "Peak RMS",     "Range",
    "Noise",       "EXT SideChain", "SC Filter",  "SC Listen",      "AutoGain",   "FeedBack",     "MS Mode",
    "Stereo Link", "OverSampling",  "Master Mix", "Bypass"};
} // namespace

TEST (ParameterLayout, ThirtyTwoParametersInOrderThenTheMeter)
{
    KQ_Plugin_Template p;
    const auto& params = p.getParameters();
    // 32 host parameters plus the meter at index 32.
    ASSERT_EQ (params.size(), 33);

    for (int i = 0; i < 32; ++i)
    {
        // The ASSERT ends the test at the first parameter that has no ID, before it is used.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), expectedOrder[i]);
        // A maximum length of 100 is long enough for every name in the list, so a shortened name
        // shows up as a mismatch.
        EXPECT_EQ (withId->getName (100), expectedOrder[i]);
        EXPECT_EQ (withId->getLabel(), "");
        EXPECT_TRUE (withId->isAutomatable());
        EXPECT_FALSE (withId->isMetaParameter());
    }

    auto* meter = dynamic_cast<juce::AudioParameterFloat*> (params[32]);
    ASSERT_NE (meter, nullptr);
    EXPECT_EQ (meter->getParameterID(), "reduction");
    EXPECT_EQ (meter->getName (100), "Gain Reduction");
    // This category marks the parameter to the host as a gain-reduction meter.
    EXPECT_EQ (meter->getCategory(), juce::AudioProcessorParameter::compressorLimiterGainReductionMeter);
    EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (meter)->getDefaultValue(), 0.0f);
    // An interval of 0 means the meter's range is continuous, with no snapping.
    EXPECT_EQ (meter->range.interval, 0.0f);
    // The meter is not managed by apvts, so looking it up there by ID gives null.
    EXPECT_EQ (p.apvts.getParameter ("reduction"), nullptr);
}

TEST (ParameterLayout, NormalisedDefaultsAndSkewedMidpoints)
{
    KQ_Plugin_Template p;
    struct Case
    {
        const char* id;
        float normalisedDefault;
    };
    // Defaults are normalised to 0..1 with a tolerance of 5e-4; a default of 0.5 for Input and
    // Output sits at the middle of the normalised range.
    const Case defaults[] = {{"Ratio", 0.383f},
                             {"Attack", 0.2495f},
                             {"Release", 0.339f},
                             {"Knee", 0.25f},
                             {"Threshold", 0.968f},
                             {"Input", 0.5f},
                             {"Output", 0.5f},
                             {"Range", 0.0f},
                             {"SC Filter", 0.0f},
                             {"Master Mix", 1.0f},
                             {"Stereo Link", 1.0f},
                             {"Bypass", 0.0f},
                             {"Comp Mode", 0.0f},
                             {"Noise", 0.0f}};
    for (const auto& c : defaults)
        EXPECT_NEAR (p.apvts.getParameter (c.id)->getDefaultValue(), c.normalisedDefault, 5.0e-4f) << c.id;

    struct Mid
    {
        const char* id;
        float value;
    };
    // The value at normalised 0.5 shows each range's skew: Attack's midpoint is 49.95 ms.
    const Mid mids[] = {{"Ratio", 6.01f}, {"Attack", 49.95f}, {"Release", 81.52f}};
    for (const auto& c : mids)
        EXPECT_NEAR (p.apvts.getParameter (c.id)->convertFrom0to1 (0.5f), c.value, 0.01f) << c.id;
}

TEST (ParameterLayout, ValuesSnapToTheirIntervalAndRange)
{
    KQ_Plugin_Template p;
    struct Case
    {
        const char* id;
        float set;
        float readBack;
    };
    // LookAhead 7.4 is read back as 7.0 on a whole-number step; Attack 0.05 is clamped up to its
    // 0.1 minimum; SC Filter 900 is clamped down to 800; Threshold snaps to hundredths (-12.346
    // becomes -12.35) and Noise to 0.03.
    const Case cases[] = {{"LookAhead Time", 7.4f, 7.0f},
                          {"Attack", 0.05f, 0.1f},
                          {"SC Filter", 900.0f, 800.0f},
                          {"Threshold", -12.346f, -12.35f},
                          {"Noise", 0.033f, 0.03f}};
    for (const auto& c : cases)
    {
        auto* param = p.apvts.getParameter (c.id);
        // The value goes in normalised, as a host would send it, and is read back in the
        // parameter's own units from the raw value.
        param->setValueNotifyingHost (param->convertTo0to1 (c.set));
        EXPECT_NEAR (p.apvts.getRawParameterValue (c.id)->load(), c.readBack, 1.0e-4f) << c.id;
    }
}

TEST (ParameterLayout, ChoiceItemsMatchExactly)
{
    KQ_Plugin_Template p;
    auto* flavour = dynamic_cast<juce::AudioParameterChoice*> (p.apvts.getParameter ("Analog Flavor"));
    ASSERT_NE (flavour, nullptr);
    EXPECT_EQ (flavour->choices,
               juce::StringArray ({"Bypass",
                                   "Rich Buffer",
                                   "N-Type",
                                   "S-Type",
                                   "USA M Console",
                                   "British Green ",
                                   "Cheep Console",
                                   "60s Surf",
                                   "Analog+"}));
    // The trailing space belongs to the item, so the name without it is not found.
    EXPECT_EQ (flavour->choices.indexOf ("British Green"), -1);
    // Typing the exact item text, space included, gives index 5.
    EXPECT_EQ (flavour->convertFrom0to1 (
                   static_cast<juce::AudioProcessorParameter*> (flavour)->getValueForText ("British Green ")),
               5.0f);

    auto* modes = dynamic_cast<juce::AudioParameterChoice*> (p.apvts.getParameter ("Comp Mode"));
    EXPECT_EQ (modes->choices, juce::StringArray ({"Modern", "60s FET", "Luxe VCA", "Studio Master", "OPTO", "TUBE"}));
    auto* spice = dynamic_cast<juce::AudioParameterChoice*> (p.apvts.getParameter ("Preamp Spice"));
    EXPECT_EQ (spice->choices,
               juce::StringArray ({"Harmonic", "Analog", "Smoggy", "Retro Tape", "Class A Hot", "Class A Cool"}));
    auto* glue = dynamic_cast<juce::AudioParameterChoice*> (p.apvts.getParameter ("Glue Magic"));
    EXPECT_EQ (glue->choices, juce::StringArray ({"Studio Console", "Pumping", "Pop Tune", "Deep Bass"}));
}
} // namespace ParameterLayoutTests
