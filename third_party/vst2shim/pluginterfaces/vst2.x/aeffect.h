// VST2 interface for JUCE's VST2 client and host, built on the fst headers.
// fst leaves two structures with layouts that JUCE cannot use as they are:
// - VstSpeakerArrangement has an open array; JUCE allocates and indexes it as 8 speakers.
// - VstPinProperties lacks the 48 reserved bytes that hosts and JUCE expect (128 bytes in all).
// Both are declared here under their usual names; fst's own typedefs are moved aside.
#pragma once

#ifndef FST_DONT_DEPRECATE_UNKNOWN
 #define FST_DONT_DEPRECATE_UNKNOWN 1
#endif

#define VstSpeakerArrangement fstOriginalSpeakerArrangement
#define VstPinProperties fstOriginalPinProperties
#include <pluginterfaces/fst/aeffect.h>
#undef VstSpeakerArrangement
#undef VstPinProperties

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
