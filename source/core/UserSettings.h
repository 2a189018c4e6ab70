#pragma once

#include "ProductConstants.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <functional>

class KQ_Plugin_Template;

// Option values shared by every plug-in instance in the process. Members are named by their
// settings keys. Message-thread data: the audio thread never reads it. Access goes through a
// lock, so an instance never sees a set that another instance is halfway through writing.
class UserOptions
{
public:
    struct Values
    {
        double Graph_Color_Back = 1.0;
        double Graph_Color_GR = 0.88;
        double Graph_Bri_Wave = 1.0;
        double Graph_Bri_CompC = 2.0;
        double Option_Slider_Weight = 1.0;
        float Option_Meter_Scale = -30.0f; // dB
        bool Option_Lumenite_Click = false;
        bool Option_Anime_OnOff = false;
        bool Option_Update_Check_OnOff = true;
        int32_t Option_Change_Range = 1;
    };

    UserOptions() = delete;

    static Values get();
    static void set (const Values& values);
    // Read-modify-write in one step under the lock; the change must not call UserOptions itself.
    static void update (const std::function<void (Values&)>& change);
};

// The twenty values the settings file holds, in the file's order. The editor fills the graph
// and option-knob values from its knobs; currentUserSettings gives a starting point.
struct UserSettingsValues
{
    double Graph_Color_Back = 1.0;
    double Graph_Color_GR = 0.88;
    double Graph_Bri_Wave = 1.0;
    double Graph_Bri_CompC = 2.0;
    float Option_Resize_Scale = 1.1f;
    double Option_Slider_Weight = 1.0;
    double Option_Meter_Scale = -30.0;
    bool Option_Lumenite_Click = false;
    bool Option_Anime_OnOff = false;
    bool Option_Update_Check_OnOff = true;
    bool Option_Change_Meter = false;
    int32_t Option_Change_Range = 1;
    // Lock flags 1 to 7, stored under the first seven keys of the no-load key table.
    std::array<bool, ProductConstants::numSavedPresetLoadLocks> noLoadLocks{};
    bool Lock_Check = false;
};

// Def_1_5.Lumenite_Setup in the preference folder under the application-data folder, or an
// empty File when that folder cannot be resolved.
juce::File userSettingsFile();

// The values as they stand: options from UserOptions, the rest from the processor's fields.
UserSettingsValues currentUserSettings (const KQ_Plugin_Template& processor);

// Writes the settings file (JSON, UTF-8 without byte-order mark, CR LF line ends), creating
// the preference folder when missing. The old file is replaced in one step: the text goes to
// a temporary file beside it first, so a failed write never leaves a broken file. Message
// thread only. Returns false when nothing was written.
bool saveUserSettings (const UserSettingsValues& values);
