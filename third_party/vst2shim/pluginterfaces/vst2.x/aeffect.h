// VST2 interface for JUCE's VST2 client and host, built on the fst headers.
// fst leaves two structures with layouts that JUCE cannot use as they are:
// - VstSpeakerArrangement has an open array; JUCE allocates and indexes it as 8 speakers.
// - VstPinProperties lacks the 48 reserved bytes that hosts and JUCE expect (128 bytes in all).
// Both are declared here under their usual names; fst's own typedefs are moved aside.
//
// fst also gives the pin flags the placeholder value 0, with which a plug-in reports every pin
// as mono and inactive. They are moved aside the same way and declared below with their VST 2.4
// values, checked against two independent public VST2-compatible headers.
#pragma once

#ifndef FST_DONT_DEPRECATE_UNKNOWN
#define FST_DONT_DEPRECATE_UNKNOWN 1
#endif

#define VstSpeakerArrangement fstOriginalSpeakerArrangement
#define VstPinProperties fstOriginalPinProperties

#define kVstPinIsActive fstPlaceholder_kVstPinIsActive
#define kVstPinIsStereo fstPlaceholder_kVstPinIsStereo
#define kVstPinUseSpeaker fstPlaceholder_kVstPinUseSpeaker
#include <pluginterfaces/fst/aeffect.h>
#undef VstSpeakerArrangement
#undef VstPinProperties
#undef kVstPinIsActive
#undef kVstPinIsStereo
#undef kVstPinUseSpeaker

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    t_fstSpeakerProperties speakers[8];
};

struct VstPinProperties
{
    char label[64];
    int flags;
    int arrangementType;
    char shortLabel[8];
    char future[48];
};

static_assert (sizeof (VstPinProperties) == 128, "VstPinProperties must be 128 bytes");
static_assert (sizeof (t_fstSpeakerProperties) == 112, "speaker properties must be 112 bytes");

// Pin flags of VstPinProperties::flags.
constexpr int kVstPinIsActive = 1;
constexpr int kVstPinIsStereo = 2;
constexpr int kVstPinUseSpeaker = 4;

static_assert ((kVstPinIsActive | kVstPinIsStereo | kVstPinUseSpeaker) == 7 && fstPlaceholder_kVstPinIsActive == 0 &&
                   fstPlaceholder_kVstPinIsStereo == 0 && fstPlaceholder_kVstPinUseSpeaker == 0,
               "pin flags: fst still has its placeholders");
