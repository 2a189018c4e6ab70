/*
 * Builds the host-facing side of the parameter table: the ID list and the ParameterLayout both
 * come from walking ParameterTable::rows in order, so host order, ID order and table order stay
 * the same. The choice functions hold the item texts that choice rows point to, and the
 * gain-reduction meter parameter is made on its own, outside the tree.
 */
#include "ParameterLayout.h"

#include "ParameterTable.h"

namespace ParamIds
{
const juce::StringArray& all()
{
    // Filled once, on the first call, from the table rows in table order; later calls return the
    // same list.
    static const juce::StringArray ids = []
    {
        juce::StringArray list;
        for (const auto& row : ParameterTable::rows)
            list.add (row.id);
        return list;
    }();
    return ids;
}
} // namespace ParamIds

namespace ParamChoices
{
// A choice parameter's value is the item's position, stored as an int in the cache, so reordering
// items changes which engine mode an index selects; the table's default 0 picks the first item.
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
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterTable::Row& row)
{
    using ParameterTable::Kind;
    // Version hint 0 for every parameter; the ID doubles as the display name.
    const juce::ParameterID id{row.id, 0};
    switch (row.kind)
    {
        case Kind::choice:
            return std::make_unique<juce::AudioParameterChoice> (id, row.id, row.choices(), (int) row.defaultValue);
        case Kind::real:
            // realText is set by ParameterTable::real and flagText by ParameterTable::flag, so the
            // dereferences below rely on rows built with those helpers.
            return std::make_unique<juce::AudioParameterFloat> (
                id,
                row.id,
                juce::NormalisableRange<float> (row.start, row.end, row.interval, row.skew),
                row.defaultValue,
                juce::AudioParameterFloatAttributes()
                    .withStringFromValueFunction (row.realText->toText)
                    .withValueFromStringFunction (row.realText->fromText));
        case Kind::flag:
            return std::make_unique<juce::AudioParameterBool> (
                id,
                row.id,
                row.defaultValue != 0.0f,
                juce::AudioParameterBoolAttributes()
                    .withStringFromValueFunction (row.flagText->toText)
                    .withValueFromStringFunction (row.flagText->fromText));
    }
    // Reached only for a Kind outside the three cases, and yields a null parameter.
    return {};
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout getParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> params;
    for (const auto& row : ParameterTable::rows)
        params.push_back (makeParameter (row));
    // The layout takes over the unique_ptrs in row order.
    return {params.begin(), params.end()};
}

std::unique_ptr<juce::AudioParameterFloat> makeGainReductionParameter()
{
    // Range 0 to 1, default 0; the gain-reduction meter category lets hosts show it as a meter
    // rather than an ordinary control.
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ParamIds::reduction, 0},
        "Gain Reduction",
        juce::NormalisableRange<float> (0.0f, 1.0f),
        0.0f,
        juce::AudioParameterFloatAttributes().withCategory (
            juce::AudioProcessorParameter::compressorLimiterGainReductionMeter));
}
