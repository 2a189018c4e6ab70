#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Parameter IDs; each equals the parameter's display name.
namespace ParamIds
{
inline constexpr const char* compMode = "Comp Mode";
inline constexpr const char* preampSpice = "Preamp Spice";
inline constexpr const char* preampMix = "Preamp Mix";
inline constexpr const char* analogFlavor = "Analog Flavor";
inline constexpr const char* glueMagic = "Glue Magic";
inline constexpr const char* glueMix = "Glue MIX";
inline constexpr const char* input = "Input";
inline constexpr const char* threshold = "Threshold";
inline constexpr const char* ratio = "Ratio";
inline constexpr const char* attack = "Attack";
inline constexpr const char* autoAttack = "Auto Attack";
inline constexpr const char* release = "Release";
inline constexpr const char* autoRelease = "Auto Release";
inline constexpr const char* punch = "Punch";
inline constexpr const char* groove = "Groove";
inline constexpr const char* imager = "Imager";
inline constexpr const char* output = "Output";
inline constexpr const char* lookaheadTime = "LookAhead Time";
inline constexpr const char* knee = "Knee";
inline constexpr const char* peakRms = "Peak RMS";
inline constexpr const char* range = "Range";
inline constexpr const char* noise = "Noise";
inline constexpr const char* extSideChain = "EXT SideChain";
inline constexpr const char* scFilter = "SC Filter";
inline constexpr const char* scListen = "SC Listen";
inline constexpr const char* autoGain = "AutoGain";
inline constexpr const char* feedBack = "FeedBack";
inline constexpr const char* msMode = "MS Mode";
inline constexpr const char* stereoLink = "Stereo Link";
inline constexpr const char* overSampling = "OverSampling";
inline constexpr const char* masterMix = "Master Mix";
inline constexpr const char* bypass = "Bypass";

// The host's gain-reduction meter; not part of the parameter tree.
inline constexpr const char* reduction = "reduction";

inline constexpr int numTreeParameters = 32;

// All 32 tree parameter IDs in layout order.
const juce::StringArray& all();
} // namespace ParamIds

// Item texts of the choice parameters.
namespace ParamChoices
{
const juce::StringArray& compModes();
const juce::StringArray& preampSpices();
const juce::StringArray& analogFlavors();
const juce::StringArray& glueMagics();
} // namespace ParamChoices

// The 32 host-automatable parameters in their fixed order.
juce::AudioProcessorValueTreeState::ParameterLayout getParameterLayout();

// The host's gain-reduction meter (ParamIds::reduction), which the processor adds after the 32.
std::unique_ptr<juce::AudioParameterFloat> makeGainReductionParameter();
