/*
 * Checks that hostKindFor gives a fixed code for each listed version of five host families, and
 * that any other host type returns the fallback passed as its second argument unchanged.
 */
#include "core/HostKind.h"

#include <gtest/gtest.h>

namespace HostKindTests
{
TEST (HostKind, MapsEveryVersionOfTheKnownHostsAndKeepsTheRest)
{
    using H = juce::PluginHostType;
    struct Case
    {
        H::HostType type;
        int expected;
    };
    // Each entry pairs a host type with its expected code; 7 is the fallback every call in the
    // loop passes.
    const Case cases[] = {
        {H::AppleLogic, 1},
        {H::AvidProTools, 2},
        {H::AbletonLive6, 3},
        {H::AbletonLive9, 3},
        {H::AbletonLive11, 3},
        {H::AbletonLiveGeneric, 3},
        {H::StudioOne, 4},
        {H::SteinbergCubase4, 5},
        {H::SteinbergCubase5Bridged, 5},
        {H::SteinbergCubase8_5, 5},
        {H::SteinbergCubase10_5, 5},
        {H::SteinbergCubaseGeneric, 5},
        {H::SteinbergNuendo3, 5},
        {H::SteinbergNuendo5, 5},
        {H::SteinbergNuendoGeneric, 5},
        // Neighbours in the enumeration and look-alikes keep the current value.
        {H::UnknownHost, 7},
        {H::AppleGarageBand, 7},
        {H::AppleMainStage, 7},
        {H::SteinbergWavelab5, 7},
        {H::SteinbergTestHost, 7},
        {H::Reaper, 7},
        {H::BitwigStudio, 7},
        {H::Tracktion3, 7},
        {H::WaveBurner, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ (hostKindFor (c.type, 7), c.expected) << "host type " << (int) c.type;

    // A fallback of 0 is returned as is, not replaced by some default.
    EXPECT_EQ (hostKindFor (H::Reaper, 0), 0);
}
} // namespace HostKindTests
