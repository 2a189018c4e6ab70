// VST2 interface for JUCE's VST2 client and host, built on the fst headers.
// fst leaves two structures with layouts that JUCE cannot use as they are:
// - VstSpeakerArrangement has an open array; JUCE allocates and indexes it as 8 speakers.
// - VstPinProperties lacks the 48 reserved bytes that hosts and JUCE expect (128 bytes in all).
// Both are declared here under their usual names; fst's own typedefs are moved aside.
//
// fst also gives placeholder values (0, or 100000 plus a line number) to constants it has not
// documented. A plug-in built with those reports every pin as mono and inactive, and neither
// answers a host's bypass and tail-size calls nor sends it latency changes. The placeholders that
// JUCE's VST2 plug-in code uses are moved aside the same way and declared below with their
// VST 2.4 values, each checked against two independent public VST2-compatible headers.
#pragma once

#ifndef FST_DONT_DEPRECATE_UNKNOWN
// Set only if the build has not already defined it, and before fst's header is included so that
// the header sees it.
#define FST_DONT_DEPRECATE_UNKNOWN 1
#endif

// While fst's header is read, its two structures are declared as fstOriginalSpeakerArrangement and
// fstOriginalPinProperties. That leaves the usual names free for the layouts declared after the
// include.
#define VstSpeakerArrangement fstOriginalSpeakerArrangement
// The #undef after the include must match every #define here. Otherwise the later declarations
// would be renamed too.
#define VstPinProperties fstOriginalPinProperties

// Each macro renames one of fst's constants to fstPlaceholder_<name> for the length of the
// include. The static_asserts at the end still read those renamed values, and the #undef lets the
// usual name be declared again with its VST 2.4 value.
#define kVstPinIsActive fstPlaceholder_kVstPinIsActive
#define kVstPinIsStereo fstPlaceholder_kVstPinIsStereo
#define kVstPinUseSpeaker fstPlaceholder_kVstPinUseSpeaker
// Host opcodes are renamed the same way. Each placeholder is checked below against a neighbouring
// opcode that fst does document.
#define audioMasterIOChanged fstPlaceholder_audioMasterIOChanged
#define audioMasterVendorSpecific fstPlaceholder_audioMasterVendorSpecific
#define audioMasterUpdateDisplay fstPlaceholder_audioMasterUpdateDisplay
// Plug-in opcodes follow the same pattern. For the two MIDI channel queries both placeholders are
// read back by the asserts.
#define effSetBypass fstPlaceholder_effSetBypass
#define effGetTailSize fstPlaceholder_effGetTailSize
#define effKeysRequired fstPlaceholder_effKeysRequired
#define effGetNumMidiInputChannels fstPlaceholder_effGetNumMidiInputChannels
#define effGetNumMidiOutputChannels fstPlaceholder_effGetNumMidiOutputChannels
// Of the SMPTE rates, only the 24 fps placeholder is read afterwards. The others are renamed just
// so their names can be declared again below.
#define kVstSmpte24fps fstPlaceholder_kVstSmpte24fps
#define kVstSmpte25fps fstPlaceholder_kVstSmpte25fps
#define kVstSmpte2997fps fstPlaceholder_kVstSmpte2997fps
#define kVstSmpte30fps fstPlaceholder_kVstSmpte30fps
#define kVstSmpte2997dfps fstPlaceholder_kVstSmpte2997dfps
#define kVstSmpte30dfps fstPlaceholder_kVstSmpte30dfps
#define kVstSmpteFilm16mm fstPlaceholder_kVstSmpteFilm16mm
#define kVstSmpteFilm35mm fstPlaceholder_kVstSmpteFilm35mm
#define kVstSmpte239fps fstPlaceholder_kVstSmpte239fps
#define kVstSmpte249fps fstPlaceholder_kVstSmpte249fps
#define kVstSmpte599fps fstPlaceholder_kVstSmpte599fps
#define kVstSmpte60fps fstPlaceholder_kVstSmpte60fps
// Of the speaker arrangement renames, only fstPlaceholder_kSpeakerArr51 is read again, by the
// arrangement assert.
#define kSpeakerArrStereoSurround fstPlaceholder_kSpeakerArrStereoSurround
#define kSpeakerArrStereoCenter fstPlaceholder_kSpeakerArrStereoCenter
#define kSpeakerArrStereoSide fstPlaceholder_kSpeakerArrStereoSide
#define kSpeakerArrStereoCLfe fstPlaceholder_kSpeakerArrStereoCLfe
#define kSpeakerArr30Cine fstPlaceholder_kSpeakerArr30Cine
#define kSpeakerArr30Music fstPlaceholder_kSpeakerArr30Music
#define kSpeakerArr31Cine fstPlaceholder_kSpeakerArr31Cine
#define kSpeakerArr31Music fstPlaceholder_kSpeakerArr31Music
#define kSpeakerArr40Cine fstPlaceholder_kSpeakerArr40Cine
#define kSpeakerArr40Music fstPlaceholder_kSpeakerArr40Music
#define kSpeakerArr41Cine fstPlaceholder_kSpeakerArr41Cine
#define kSpeakerArr41Music fstPlaceholder_kSpeakerArr41Music
#define kSpeakerArr50 fstPlaceholder_kSpeakerArr50
#define kSpeakerArr51 fstPlaceholder_kSpeakerArr51
#define kSpeakerArr60Cine fstPlaceholder_kSpeakerArr60Cine
#define kSpeakerArr60Music fstPlaceholder_kSpeakerArr60Music
#define kSpeakerArr61Cine fstPlaceholder_kSpeakerArr61Cine
#define kSpeakerArr61Music fstPlaceholder_kSpeakerArr61Music
#define kSpeakerArr70Cine fstPlaceholder_kSpeakerArr70Cine
#define kSpeakerArr70Music fstPlaceholder_kSpeakerArr70Music
#define kSpeakerArr71Cine fstPlaceholder_kSpeakerArr71Cine
#define kSpeakerArr71Music fstPlaceholder_kSpeakerArr71Music
#define kSpeakerArr80Cine fstPlaceholder_kSpeakerArr80Cine
#define kSpeakerArr80Music fstPlaceholder_kSpeakerArr80Music
#define kSpeakerArr81Cine fstPlaceholder_kSpeakerArr81Cine
#define kSpeakerArr81Music fstPlaceholder_kSpeakerArr81Music
// Of the speaker type renames, only fstPlaceholder_kSpeakerC is read again, by the speaker types
// assert.
#define kSpeakerC fstPlaceholder_kSpeakerC
#define kSpeakerLfe fstPlaceholder_kSpeakerLfe
#define kSpeakerLs fstPlaceholder_kSpeakerLs
#define kSpeakerRs fstPlaceholder_kSpeakerRs
#define kSpeakerLc fstPlaceholder_kSpeakerLc
#define kSpeakerRc fstPlaceholder_kSpeakerRc
#define kSpeakerS fstPlaceholder_kSpeakerS
#define kSpeakerSl fstPlaceholder_kSpeakerSl
#define kSpeakerSr fstPlaceholder_kSpeakerSr
#define kSpeakerTm fstPlaceholder_kSpeakerTm
#define kSpeakerTfl fstPlaceholder_kSpeakerTfl
#define kSpeakerTfc fstPlaceholder_kSpeakerTfc
#define kSpeakerTfr fstPlaceholder_kSpeakerTfr
#define kSpeakerTrl fstPlaceholder_kSpeakerTrl
#define kSpeakerTrc fstPlaceholder_kSpeakerTrc
#define kSpeakerTrr fstPlaceholder_kSpeakerTrr
#define kSpeakerLfe2 fstPlaceholder_kSpeakerLfe2
#include <pluginterfaces/fst/aeffect.h>
#undef VstSpeakerArrangement
#undef VstPinProperties
#undef kVstPinIsActive
#undef kVstPinIsStereo
#undef kVstPinUseSpeaker
#undef audioMasterIOChanged
#undef audioMasterVendorSpecific
#undef audioMasterUpdateDisplay
#undef effSetBypass
#undef effGetTailSize
#undef effKeysRequired
#undef effGetNumMidiInputChannels
#undef effGetNumMidiOutputChannels
#undef kVstSmpte24fps
#undef kVstSmpte25fps
#undef kVstSmpte2997fps
#undef kVstSmpte30fps
#undef kVstSmpte2997dfps
#undef kVstSmpte30dfps
#undef kVstSmpteFilm16mm
#undef kVstSmpteFilm35mm
#undef kVstSmpte239fps
#undef kVstSmpte249fps
#undef kVstSmpte599fps
#undef kVstSmpte60fps
#undef kSpeakerArrStereoSurround
#undef kSpeakerArrStereoCenter
#undef kSpeakerArrStereoSide
#undef kSpeakerArrStereoCLfe
#undef kSpeakerArr30Cine
#undef kSpeakerArr30Music
#undef kSpeakerArr31Cine
#undef kSpeakerArr31Music
#undef kSpeakerArr40Cine
#undef kSpeakerArr40Music
#undef kSpeakerArr41Cine
#undef kSpeakerArr41Music
#undef kSpeakerArr50
#undef kSpeakerArr51
#undef kSpeakerArr60Cine
#undef kSpeakerArr60Music
#undef kSpeakerArr61Cine
#undef kSpeakerArr61Music
#undef kSpeakerArr70Cine
#undef kSpeakerArr70Music
#undef kSpeakerArr71Cine
#undef kSpeakerArr71Music
#undef kSpeakerArr80Cine
#undef kSpeakerArr80Music
#undef kSpeakerArr81Cine
#undef kSpeakerArr81Music
#undef kSpeakerC
#undef kSpeakerLfe
#undef kSpeakerLs
#undef kSpeakerRs
#undef kSpeakerLc
#undef kSpeakerRc
#undef kSpeakerS
#undef kSpeakerSl
#undef kSpeakerSr
#undef kSpeakerTm
#undef kSpeakerTfl
#undef kSpeakerTfc
#undef kSpeakerTfr
#undef kSpeakerTrl
#undef kSpeakerTrc
#undef kSpeakerTrr
#undef kSpeakerLfe2

// The speaker array has a fixed length of 8 instead of an open one. Code that allocates this
// struct and indexes speakers[0] to speakers[7] therefore stays inside it, and a layout of more
// than 8 speakers cannot be described.
struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    // Each entry must be 112 bytes, as the second static_assert below requires. The struct is two
    // ints followed by eight such entries.
    t_fstSpeakerProperties speakers[8];
};

// The parts add up to 64 + 4 + 4 + 8 + 48 = 128 bytes. Every member after the two ints is a char
// array, so no padding can appear between them.
struct VstPinProperties
{
    char label[64];
    int flags;
    int arrangementType;
    char shortLabel[8];
    // These 48 bytes bring the size up to 128. A host that writes a full record then stays inside
    // the struct.
    char future[48];
};

// The build fails if a different int size or added padding changes the size from 128.
static_assert (sizeof (VstPinProperties) == 128, "VstPinProperties must be 128 bytes");
// The fixed speakers[8] array assumes this size per speaker, so a different fst layout stops the
// build here.
static_assert (sizeof (t_fstSpeakerProperties) == 112, "speaker properties must be 112 bytes");

// Pin flags of VstPinProperties::flags.
constexpr int kVstPinIsActive = 1;
// The flags are distinct single bits (1, 2, 4), so they combine with |. The first assert below
// checks that together they give 7.
constexpr int kVstPinIsStereo = 2;
constexpr int kVstPinUseSpeaker = 4;

// Plug-in to host opcodes.
constexpr auto audioMasterIOChanged = static_cast<t_fstHostOpcode> (13);
// Opcode 35 comes one after fst's audioMasterGetVendorVersion, which the assert below checks.
constexpr auto audioMasterVendorSpecific = static_cast<t_fstHostOpcode> (35);
// Opcode 42 comes one below fst's audioMasterBeginEdit.
constexpr auto audioMasterUpdateDisplay = static_cast<t_fstHostOpcode> (42);

// Host to plug-in opcodes.
constexpr auto effSetBypass = static_cast<t_fstPluginOpcode> (44);
// Opcode 52 comes one after fst's effCanDo.
constexpr auto effGetTailSize = static_cast<t_fstPluginOpcode> (52);
constexpr auto effKeysRequired = static_cast<t_fstPluginOpcode> (57);
// The two MIDI channel queries are consecutive opcodes, directly after fst's
// effSetProcessPrecision.
constexpr auto effGetNumMidiInputChannels = static_cast<t_fstPluginOpcode> (78);
constexpr auto effGetNumMidiOutputChannels = static_cast<t_fstPluginOpcode> (79);

// SMPTE frame rates of VstTimeInfo::smpteFrameRate.
constexpr auto kVstSmpte24fps = static_cast<t_fstSmpteFrameRates> (0);
constexpr auto kVstSmpte25fps = static_cast<t_fstSmpteFrameRates> (1);
constexpr auto kVstSmpte2997fps = static_cast<t_fstSmpteFrameRates> (2);
constexpr auto kVstSmpte30fps = static_cast<t_fstSmpteFrameRates> (3);
constexpr auto kVstSmpte2997dfps = static_cast<t_fstSmpteFrameRates> (4);
constexpr auto kVstSmpte30dfps = static_cast<t_fstSmpteFrameRates> (5);
constexpr auto kVstSmpteFilm16mm = static_cast<t_fstSmpteFrameRates> (6);
constexpr auto kVstSmpteFilm35mm = static_cast<t_fstSmpteFrameRates> (7);
// The numbering jumps from 7 to 10. The SMPTE assert checks the values on both sides of the gap as
// well as the two ends.
constexpr auto kVstSmpte239fps = static_cast<t_fstSmpteFrameRates> (10);
constexpr auto kVstSmpte249fps = static_cast<t_fstSmpteFrameRates> (11);
constexpr auto kVstSmpte599fps = static_cast<t_fstSmpteFrameRates> (12);
constexpr auto kVstSmpte60fps = static_cast<t_fstSmpteFrameRates> (13);

// Speaker arrangements (VstSpeakerArrangement::type, VstPinProperties::arrangementType).
constexpr auto kSpeakerArrStereoSurround = static_cast<t_fstSpeakerArrangementType> (2);
constexpr auto kSpeakerArrStereoCenter = static_cast<t_fstSpeakerArrangementType> (3);
constexpr auto kSpeakerArrStereoSide = static_cast<t_fstSpeakerArrangementType> (4);
constexpr auto kSpeakerArrStereoCLfe = static_cast<t_fstSpeakerArrangementType> (5);
constexpr auto kSpeakerArr30Cine = static_cast<t_fstSpeakerArrangementType> (6);
constexpr auto kSpeakerArr30Music = static_cast<t_fstSpeakerArrangementType> (7);
constexpr auto kSpeakerArr31Cine = static_cast<t_fstSpeakerArrangementType> (8);
constexpr auto kSpeakerArr31Music = static_cast<t_fstSpeakerArrangementType> (9);
constexpr auto kSpeakerArr40Cine = static_cast<t_fstSpeakerArrangementType> (10);
constexpr auto kSpeakerArr40Music = static_cast<t_fstSpeakerArrangementType> (11);
constexpr auto kSpeakerArr41Cine = static_cast<t_fstSpeakerArrangementType> (12);
constexpr auto kSpeakerArr41Music = static_cast<t_fstSpeakerArrangementType> (13);
constexpr auto kSpeakerArr50 = static_cast<t_fstSpeakerArrangementType> (14);
constexpr auto kSpeakerArr51 = static_cast<t_fstSpeakerArrangementType> (15);
constexpr auto kSpeakerArr60Cine = static_cast<t_fstSpeakerArrangementType> (16);
constexpr auto kSpeakerArr60Music = static_cast<t_fstSpeakerArrangementType> (17);
constexpr auto kSpeakerArr61Cine = static_cast<t_fstSpeakerArrangementType> (18);
constexpr auto kSpeakerArr61Music = static_cast<t_fstSpeakerArrangementType> (19);
constexpr auto kSpeakerArr70Cine = static_cast<t_fstSpeakerArrangementType> (20);
constexpr auto kSpeakerArr70Music = static_cast<t_fstSpeakerArrangementType> (21);
constexpr auto kSpeakerArr71Cine = static_cast<t_fstSpeakerArrangementType> (22);
constexpr auto kSpeakerArr71Music = static_cast<t_fstSpeakerArrangementType> (23);
constexpr auto kSpeakerArr80Cine = static_cast<t_fstSpeakerArrangementType> (24);
constexpr auto kSpeakerArr80Music = static_cast<t_fstSpeakerArrangementType> (25);
constexpr auto kSpeakerArr81Cine = static_cast<t_fstSpeakerArrangementType> (26);
constexpr auto kSpeakerArr81Music = static_cast<t_fstSpeakerArrangementType> (27);

// Speaker types (VstSpeakerProperties::type).
constexpr auto kSpeakerC = static_cast<t_fstSpeakerArrangementType> (3);
constexpr auto kSpeakerLfe = static_cast<t_fstSpeakerArrangementType> (4);
constexpr auto kSpeakerLs = static_cast<t_fstSpeakerArrangementType> (5);
constexpr auto kSpeakerRs = static_cast<t_fstSpeakerArrangementType> (6);
constexpr auto kSpeakerLc = static_cast<t_fstSpeakerArrangementType> (7);
constexpr auto kSpeakerRc = static_cast<t_fstSpeakerArrangementType> (8);
constexpr auto kSpeakerS = static_cast<t_fstSpeakerArrangementType> (9);
constexpr auto kSpeakerSl = static_cast<t_fstSpeakerArrangementType> (10);
constexpr auto kSpeakerSr = static_cast<t_fstSpeakerArrangementType> (11);
constexpr auto kSpeakerTm = static_cast<t_fstSpeakerArrangementType> (12);
constexpr auto kSpeakerTfl = static_cast<t_fstSpeakerArrangementType> (13);
constexpr auto kSpeakerTfc = static_cast<t_fstSpeakerArrangementType> (14);
constexpr auto kSpeakerTfr = static_cast<t_fstSpeakerArrangementType> (15);
constexpr auto kSpeakerTrl = static_cast<t_fstSpeakerArrangementType> (16);
constexpr auto kSpeakerTrc = static_cast<t_fstSpeakerArrangementType> (17);
constexpr auto kSpeakerTrr = static_cast<t_fstSpeakerArrangementType> (18);
constexpr auto kSpeakerLfe2 = static_cast<t_fstSpeakerArrangementType> (19);

// Each value sits where the VST 2.4 numbering puts it next to values fst does document, and
// fst still has a placeholder for it (a newer fst that documents one makes this fail).
static_assert ((kVstPinIsActive | kVstPinIsStereo | kVstPinUseSpeaker) == 7 && fstPlaceholder_kVstPinIsActive == 0 &&
                   fstPlaceholder_kVstPinIsStereo == 0 && fstPlaceholder_kVstPinUseSpeaker == 0,
               "pin flags");
// This holds only while fst declares audioMasterSizeWindow as 15, since IOChanged sits two below
// it.
static_assert (audioMasterIOChanged == audioMasterSizeWindow - 2 && fstPlaceholder_audioMasterIOChanged > 100000,
               "audioMasterIOChanged");
// This requires fst's audioMasterGetVendorVersion to be 34.
static_assert (audioMasterVendorSpecific == audioMasterGetVendorVersion + 1 &&
                   fstPlaceholder_audioMasterVendorSpecific > 100000,
               "audioMasterVendorSpecific");
// This requires fst's audioMasterBeginEdit to be 43.
static_assert (audioMasterUpdateDisplay == audioMasterBeginEdit - 1 && fstPlaceholder_audioMasterUpdateDisplay > 100000,
               "audioMasterUpdateDisplay");
// This requires fst's effGetEffectName to be 45.
static_assert (effSetBypass == effGetEffectName - 1 && fstPlaceholder_effSetBypass > 100000, "effSetBypass");
// This requires fst's effCanDo to be 51.
static_assert (effGetTailSize == effCanDo + 1 && fstPlaceholder_effGetTailSize > 100000, "effGetTailSize");
// This requires fst's effGetVstVersion to be 58.
static_assert (effKeysRequired == effGetVstVersion - 1 && fstPlaceholder_effKeysRequired > 100000, "effKeysRequired");
// Both channel queries are tied to fst's effSetProcessPrecision, which must be 77. Both
// placeholders must still exceed 100000.
static_assert (effGetNumMidiInputChannels == effSetProcessPrecision + 1 &&
                   effGetNumMidiOutputChannels == effSetProcessPrecision + 2 &&
                   fstPlaceholder_effGetNumMidiInputChannels > 100000 &&
                   fstPlaceholder_effGetNumMidiOutputChannels > 100000,
               "effGetNumMidiInputChannels, effGetNumMidiOutputChannels");
// Only the first rate, the values around the gap after 7 and the last rate are compared. Only the
// 24 fps placeholder is tested for still being a placeholder.
static_assert (kVstSmpte24fps == 0 && kVstSmpteFilm35mm == 7 && kVstSmpte239fps == 10 && kVstSmpte60fps == 13 &&
                   fstPlaceholder_kVstSmpte24fps > 100000,
               "SMPTE frame rates");
static_assert (kSpeakerArrStereoSurround == kSpeakerArrStereo + 1 && kSpeakerArr81Music == kSpeakerArr102 - 1 &&
                   fstPlaceholder_kSpeakerArr51 > 100000,
               "speaker arrangements");
// This requires fst's kSpeakerR to be 2, and the last type must land on 19.
static_assert (kSpeakerC == kSpeakerR + 1 && kSpeakerLfe2 == 19 && fstPlaceholder_kSpeakerC > 100000, "speaker types");
