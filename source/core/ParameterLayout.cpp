#include "ParameterLayout.h"

#include "ParameterText.h"

namespace ParamIds
{
const juce::StringArray& all()
{
    static const juce::StringArray ids{
        compMode, preampSpice,   preampMix,  analogFlavor, glueMagic,   glueMix,      input,        threshold,
        ratio,    attack,        autoAttack, release,      autoRelease, punch,        groove,       imager,
        output,   lookaheadTime, knee,       peakRms,      range,       noise,        extSideChain, scFilter,
        scListen, autoGain,      feedBack,   msMode,       stereoLink,  overSampling, masterMix,    bypass};
    return ids;
}
} // namespace ParamIds

namespace ParamChoices
{
const juce::StringArray& compModes()
{
    static const juce::StringArray items{"Modern", "60s FET", "Luxe VCA", "Studio Master", "OPTO", "TUBE"};
    return items;
}

const juce::StringArray& preampSpices()
{
    static const juce::StringArray items{"Harmonic", "Analog", "Smoggy", "Retro Tape", "Class A Hot", "Class A Cool"};
    return items;
}

const juce::StringArray& analogFlavors()
{
    // "British Green " carries a trailing blank; it is part of the item text.
    static const juce::StringArray items{"Bypass",
                                         "Rich Buffer",
                                         "N-Type",
                                         "S-Type",
                                         "USA M Console",
                                         "British Green ",
                                         "Cheep Console",
                                         "60s Surf",
                                         "Analog+"};
    return items;
}

const juce::StringArray& glueMagics()
{
    static const juce::StringArray items{"Studio Console", "Pumping", "Pop Tune", "Deep Bass"};
    return items;
}
} // namespace ParamChoices

namespace
{
using Params = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

void addChoice (Params& params, const char* id, const juce::StringArray& items)
{
    params.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{id, 0}, id, items, 0));
}

void addFloat (Params& params,
               const char* id,
               float start,
               float end,
               float interval,
               float skew,
               float defaultValue,
               const FloatTextPair& text)
{
    auto attributes = juce::AudioParameterFloatAttributes()
                          .withStringFromValueFunction (text.toText)
                          .withValueFromStringFunction (text.fromText);
    params.push_back (
        std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{id, 0},
                                                     id,
                                                     juce::NormalisableRange<float> (start, end, interval, skew),
                                                     defaultValue,
                                                     attributes));
}

void addBool (Params& params, const char* id, bool defaultValue, const BoolTextPair& text)
{
    auto attributes = juce::AudioParameterBoolAttributes()
                          .withStringFromValueFunction (text.toText)
                          .withValueFromStringFunction (text.fromText);
    params.push_back (
        std::make_unique<juce::AudioParameterBool> (juce::ParameterID{id, 0}, id, defaultValue, attributes));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout getParameterLayout()
{
    using namespace ParamIds;
    Params p;

    addChoice (p, compMode, ParamChoices::compModes());
    addChoice (p, preampSpice, ParamChoices::preampSpices());
    addFloat (p, preampMix, 0.0f, 100.0f, 0.1f, 1.0f, 0.0f, Text::Percent2_w_Off);
    addChoice (p, analogFlavor, ParamChoices::analogFlavors());
    addChoice (p, glueMagic, ParamChoices::glueMagics());
    addFloat (p, glueMix, 0.0f, 100.0f, 0.1f, 1.0f, 0.0f, Text::Percent2_w_Off);
    addFloat (p, input, -30.0f, 30.0f, 0.1f, 1.0f, 0.0f, Text::Decibel);
    addFloat (p, threshold, -60.0f, 2.0f, 0.01f, 1.0f, 0.0f, Text::Decibel);
    addFloat (p, ratio, 1.0f, 20.0f, 0.01f, 0.52f, 4.0f, Text::RatioText);
    addFloat (p, attack, 0.1f, 250.0f, 0.01f, 0.43f, 10.0f, Text::Time);
    addBool (p, autoAttack, false, Text::AutoManual);
    addFloat (p, release, 1.0f, 500.0f, 0.01f, 0.38f, 30.0f, Text::Time);
    addBool (p, autoRelease, false, Text::AutoManual);
    addFloat (p, punch, 0.0f, 100.0f, 0.1f, 1.0f, 0.0f, Text::Percent2_w_Off);
    addFloat (p, groove, 0.0f, 100.0f, 0.1f, 1.0f, 0.0f, Text::Percent2_w_Off);
    addFloat (p, imager, 0.0f, 100.0f, 0.1f, 1.0f, 0.0f, Text::Percent2_w_Off);
    addFloat (p, output, -30.0f, 30.0f, 0.1f, 1.0f, 0.0f, Text::Decibel);
    addFloat (p, lookaheadTime, 0.0f, 20.0f, 1.0f, 1.0f, 0.0f, Text::Lookahead);
    addFloat (p, knee, 0.0f, 100.0f, 0.1f, 1.0f, 25.0f, Text::Knee);
    addFloat (p, peakRms, 0.0f, 100.0f, 0.1f, 1.0f, 0.0f, Text::Peak_RMS);
    addFloat (p, range, -60.0f, -1.0f, 0.1f, 1.0f, -60.0f, Text::Decibel);
    addFloat (p, noise, 0.0f, 100.0f, 0.01f, 1.0f, 0.0f, Text::Percent2_w_Off);
    addBool (p, extSideChain, false, Text::OnOff1);
    addFloat (p, scFilter, 19.0f, 800.0f, 1.0f, 1.0f, 19.0f, Text::SideChain);
    addBool (p, scListen, false, Text::OnOff1);
    addBool (p, autoGain, false, Text::AutoManual);
    addBool (p, feedBack, false, Text::FeedBackForward);
    addBool (p, msMode, false, Text::MsStereo);
    addBool (p, stereoLink, true, Text::StereoLinkText);
    addBool (p, overSampling, false, Text::OnOff1);
    addFloat (p, masterMix, 0.0f, 100.0f, 0.1f, 1.0f, 100.0f, Text::WetDry);
    addBool (p, bypass, false, Text::OnOff1);

    jassert ((int) p.size() == numTreeParameters);
    return {p.begin(), p.end()};
}
