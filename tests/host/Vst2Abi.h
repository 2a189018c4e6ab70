#pragma once

// The VST 2.4 binary interface by its numbers and layouts, for tests that load the built VST2 by
// hand as a host does: not through the names of the header the plug-in was built with, so that a
// value that header gets wrong shows up here instead of being shared by host and plug-in.

#include <cstdint>

namespace Vst2Abi
{
// The effect structure.
struct Effect
{
    int32_t magic;
    intptr_t (*dispatcher) (Effect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    void (*process) (Effect*, float**, float**, int32_t);
    void (*setParameter) (Effect*, int32_t index, float value);
    float (*getParameter) (Effect*, int32_t index);
    int32_t numPrograms, numParams, numInputs, numOutputs, flags;
    intptr_t reserved1, reserved2;
    int32_t initialDelay, realQualities, offQualities;
    float ioRatio;
    void* object;
    void* user; // the host's own
    int32_t uniqueId, version;
    void (*processReplacing) (Effect*, float**, float**, int32_t);
    void (*processDoubleReplacing) (Effect*, double**, double**, int32_t);
    char future[56];
};

struct PinProperties
{
    char label[64];
    int32_t flags;
    int32_t arrangementType;
    char shortLabel[8];
    char future[48];
};

// The editor's rectangle, as effEditGetRect hands it over.
struct Rect
{
    int16_t top, left, bottom, right;
};

using HostCallback = intptr_t (*) (Effect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
using EntryPoint = Effect* (*) (HostCallback);

constexpr int32_t effectMagic = 0x56737450; // 'VstP'

// The host's calls of the plug-in.
enum : int32_t
{
    effOpen = 0,
    effClose = 1,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effSetBypass = 44,
    effCanDo = 51,
};

// The plug-in's calls of the host.
enum : int32_t
{
    audioMasterVersion = 1,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterCanDo = 37,
};

enum : int32_t
{
    pinIsActive = 1,
    pinIsStereo = 2,
    pinUseSpeaker = 4,
    speakerArrangementStereo = 1,
};
} // namespace Vst2Abi
