/*
 * Maps a JUCE host type to a category number by testing, in order, Logic (1), Pro Tools (2), the
 * Live versions (3), Studio One (4) and the Cubase and Nuendo versions (5), and otherwise hands
 * back the caller's current value.
 */
#include "HostKind.h"

#include <initializer_list>

int hostKindFor (juce::PluginHostType::HostType type, int current) noexcept
{
    using H = juce::PluginHostType;
    // Scans the given list one entry at a time and is true as soon as one equals type; for
    // example, AbletonLive10 matches the Live list, so the result is 3.
    const auto any = [type] (std::initializer_list<H::HostType> types)
    {
        for (auto t : types)
            if (t == type)
                return true;
        return false;
    };

    if (type == H::AppleLogic)
        return 1;
    if (type == H::AvidProTools)
        return 2;
    if (any ({H::AbletonLive6,
              H::AbletonLive7,
              H::AbletonLive8,
              H::AbletonLive9,
              H::AbletonLive10,
              H::AbletonLive11,
              H::AbletonLiveGeneric}))
        return 3;
    if (type == H::StudioOne)
        return 4;
    if (any ({H::SteinbergCubase4,
              H::SteinbergCubase5,
              H::SteinbergCubase5Bridged,
              H::SteinbergCubase6,
              H::SteinbergCubase7,
              H::SteinbergCubase8,
              H::SteinbergCubase8_5,
              H::SteinbergCubase9,
              H::SteinbergCubase9_5,
              H::SteinbergCubase10,
              H::SteinbergCubase10_5,
              H::SteinbergCubaseGeneric,
              H::SteinbergNuendo3,
              H::SteinbergNuendo4,
              H::SteinbergNuendo5,
              H::SteinbergNuendoGeneric}))
        return 5;
    // No category matched, so the value passed in is returned unchanged, and calling again with an
    // unknown host keeps an earlier result.
    return current;
}
