// The user settings file: its reader (the processor's loadUserSettings), its writer, and the
// process-wide option values it keeps.
#include "UserSettings.h"

#include "AtomicFileWriter.h"
#include "PluginProcessor.h"
#include "SafeTextReading.h"
#include "platform/Platform.h"

#include <cmath>
#include <limits>
#include <mutex>

namespace
{
// The options and the mutex that guards them; every access goes through sharedOptions(), so all
// instances in the process share one set.
struct SharedOptions
{
    std::mutex lock;
    UserOptions::Values values;
};

// A function-local static is built on the first call, and the language makes that first
// construction thread-safe, so instances that start at the same time still share one object.
SharedOptions& sharedOptions()
{
    static SharedOptions instance;
    return instance;
}

const juce::String settingsFileName = "Def_1_5";
const juce::String settingsFileExtension = "Lumenite_Setup";

// The base name has no extension, so withFileExtension only appends one, giving
// folder/Def_1_5.Lumenite_Setup.
juce::File settingsFileIn (const juce::File& preferenceFolder)
{
    return preferenceFolder.getChildFile (settingsFileName).withFileExtension (settingsFileExtension);
}

// Callers treat an empty File as a folder that could not be resolved.
juce::File preferenceFolder()
{
    return Platform::resolve (Platform::Folder::applicationData, ProductConstants::preferenceFolderPath);
}

// Both bounds are inclusive; NaN fails both comparisons, so a NaN value falls back to the default.
bool inRange (double v, double low, double high) { return v >= low && v <= high; }

// True when the double can become a float without leaving the float's finite range.
bool fitsFloat (double v) { return std::isfinite (v) && std::abs (v) <= (double) std::numeric_limits<float>::max(); }
} // namespace

//==============================================================================
UserOptions::Values UserOptions::get()
{
    auto& shared = sharedOptions();
    std::lock_guard<std::mutex> guard (shared.lock);
    // Returns a copy made under the lock, so the caller reads one consistent set after the lock is
    // released.
    return shared.values;
}

void UserOptions::set (const Values& values)
{
    auto& shared = sharedOptions();
    std::lock_guard<std::mutex> guard (shared.lock);
    shared.values = values;
}

void UserOptions::update (const std::function<void (Values&)>& change)
{
    auto& shared = sharedOptions();
    std::lock_guard<std::mutex> guard (shared.lock);
    // The change runs while the lock is held; std::mutex is not recursive, so a nested UserOptions
    // call would deadlock.
    change (shared.values);
}

//==============================================================================
void KQ_Plugin_Template::loadUserSettings()
{
    // With no folder, nothing changes: the fields, the shared options and settingsLoaded keep
    // their previous values.
    const auto folder = preferenceFolder();
    if (folder == juce::File() || !Platform::exists (folder))
        return;

    // A missing or unreadable file reads as empty text, which parses as "no value".
    juce::MemoryBlock bytes;
    settingsFileIn (folder).loadFileAsData (bytes);

    juce::String text;
    juce::var parsed;
    // Any failure in converting the bytes, screening the text or parsing returns before anything
    // is changed.
    if (!SafeText::textFromBytes (bytes.getData(), bytes.getSize(), text) || SafeText::jsonUnsafeToParse (text) ||
        juce::JSON::parse (text, parsed).failed())
        return;

    // Set once the text parses, even when it is not an object and the branch below resets
    // everything to defaults.
    settingsLoaded = true;

    const auto lockCount = (size_t) ProductConstants::numSavedPresetLoadLocks;
    // Arrays and scalars both lead to the reset below.
    auto* object = parsed.isArray() ? nullptr : parsed.getDynamicObject();

    // Valid JSON that is not an object, such as 5 or [1], restores every default rather than
    // keeping earlier values.
    if (object == nullptr)
    {
        UserOptions::set (UserOptions::Values{});
        savedUiScale = defaultUiScale;
        compactMeters = false;
        for (size_t i = 0; i < lockCount; ++i)
            presetLoadLocks[i] = false;
        lockPanelShown = false;
        return;
    }

    // Missing keys read as the empty value: 0 as a number, false as a switch. Numbers may be
    // JSON numbers or strings holding a number.
    const auto& properties = object->getProperties();
    auto number = [&properties] (const char* key) { return SafeText::number (properties[key]); };
    auto flag = [&properties] (const char* key) { return SafeText::flag (properties[key]); };

    UserOptions::Values options;

    // The colour settings have no range; only a value that is no number at all is replaced.
    const auto colourBack = number ("Graph_Color_Back");
    // Any finite value is kept, -5 included; NaN and infinity become 1.0.
    options.Graph_Color_Back = std::isfinite (colourBack) ? colourBack : 1.0;
    const auto colourGR = number ("Graph_Color_GR");
    options.Graph_Color_GR = std::isfinite (colourGR) ? colourGR : 0.88;

    const auto wave = number ("Graph_Bri_Wave");
    // Values outside the range take the default and are not clamped: 2.5 becomes 1.0, not 2.0.
    options.Graph_Bri_Wave = inRange (wave, 0.0, 2.0) ? wave : 1.0;

    const auto curve = number ("Graph_Bri_CompC");
    options.Graph_Bri_CompC = inRange (curve, 0.0, 4.0) ? curve : 2.0;

    const auto scale = number ("Option_Resize_Scale");
    const auto scaleF = fitsFloat (scale) ? (float) scale : 0.0f;
    // The float is checked, not the double: 0.3f is about 0.30000001 as a double, so a stored 0.3
    // is accepted; fitsFloat keeps a value like 1e300 from being narrowed to float.
    savedUiScale = fitsFloat (scale) && (double) scaleF >= 0.3 && scaleF <= 5.0f ? scaleF : defaultUiScale;

    const auto weight = number ("Option_Slider_Weight");
    options.Option_Slider_Weight = inRange (weight, 0.4, 2.2) ? weight : 1.0;

    const auto floorDb = number ("Option_Meter_Scale");
    const auto floorF = fitsFloat (floorDb) ? (float) floorDb : 0.0f;
    // Accepted from -60 to -10 dB inclusive; -5 or -70 becomes -30.
    options.Option_Meter_Scale = fitsFloat (floorDb) && floorF <= -10.0f && floorF >= -60.0f ? floorF : -30.0f;

    options.Option_Lumenite_Click = flag ("Option_Lumenite_Click");
    options.Option_Anime_OnOff = flag ("Option_Anime_OnOff");
    compactMeters = flag ("Option_Change_Meter");
    // Unlike the other switches, a missing key means on; only a key that is present can turn the
    // check off.
    options.Option_Update_Check_OnOff =
        properties.contains ("Option_Update_Check_OnOff") ? flag ("Option_Update_Check_OnOff") : true;

    // Truncated towards zero like an integer read, but range-checked while still a double.
    const auto range = std::trunc (number ("Option_Change_Range"));
    // With truncation, 2.9 becomes 2 and 3.7 becomes 3, while 0.5 truncates to 0 and falls back to
    // 1; NaN also falls back to 1, and a huge value never reaches the int32 cast.
    options.Option_Change_Range =
        properties.contains ("Option_Change_Range") && inRange (range, 1.0, 3.0) ? (int32_t) range : 1;

    // Flag k is read from the settings key of table entry k.
    for (size_t i = 0; i < lockCount; ++i)
        presetLoadLocks[i] = flag (ProductConstants::noLoadKeyTable[i].settingsKey);

    lockPanelShown = flag ("Lock_Check");

    // The options are published in one locked set at the end, so other instances never see a
    // partly loaded mix; the processor's own fields were written directly above.
    UserOptions::set (options);
}

//==============================================================================
juce::File userSettingsFile()
{
    const auto folder = preferenceFolder();
    // An empty File here makes saveUserSettings refuse to write.
    return folder == juce::File() ? juce::File() : settingsFileIn (folder);
}

UserSettingsValues currentUserSettings (const KQ_Plugin_Template& processor)
{
    // One copy taken under the lock, so all the option fields come from the same set.
    const auto options = UserOptions::get();

    UserSettingsValues values;
    values.Graph_Color_Back = options.Graph_Color_Back;
    values.Graph_Color_GR = options.Graph_Color_GR;
    values.Graph_Bri_Wave = options.Graph_Bri_Wave;
    values.Graph_Bri_CompC = options.Graph_Bri_CompC;
    // The scale, compact meters, lock flags and Lock_Check come from this processor's fields, not
    // from the shared options.
    values.Option_Resize_Scale = processor.savedUiScale;
    values.Option_Slider_Weight = options.Option_Slider_Weight;
    values.Option_Meter_Scale = (double) options.Option_Meter_Scale;
    values.Option_Lumenite_Click = options.Option_Lumenite_Click;
    values.Option_Anime_OnOff = options.Option_Anime_OnOff;
    values.Option_Update_Check_OnOff = options.Option_Update_Check_OnOff;
    values.Option_Change_Meter = processor.compactMeters;
    values.Option_Change_Range = options.Option_Change_Range;
    for (size_t i = 0; i < values.noLoadLocks.size(); ++i)
        values.noLoadLocks[i] = processor.presetLoadLocks[i];
    values.Lock_Check = processor.lockPanelShown;
    return values;
}

bool saveUserSettings (const UserSettingsValues& values)
{
    const auto file = userSettingsFile();
    // Refuses when the folder cannot be resolved or a folder already occupies the file's path.
    if (file == juce::File() || file.isDirectory())
        return false;

    // This also succeeds when the folder already exists.
    if (file.getParentDirectory().createDirectory().failed())
        return false;

    // Knob values go out as text, the way the knobs show them; the scale as a number.
    auto* object = new juce::DynamicObject();
    // The var holds a counted reference to the object and frees it when it goes out of scope.
    const juce::var root (object);
    object->setProperty ("Graph_Color_Back", juce::String (values.Graph_Color_Back));
    object->setProperty ("Graph_Color_GR", juce::String (values.Graph_Color_GR));
    object->setProperty ("Graph_Bri_Wave", juce::String (values.Graph_Bri_Wave));
    object->setProperty ("Graph_Bri_CompC", juce::String (values.Graph_Bri_CompC));
    object->setProperty ("Option_Resize_Scale", (double) values.Option_Resize_Scale);
    object->setProperty ("Option_Slider_Weight", juce::String (values.Option_Slider_Weight));
    object->setProperty ("Option_Meter_Scale", juce::String (values.Option_Meter_Scale));
    object->setProperty ("Option_Lumenite_Click", values.Option_Lumenite_Click);
    object->setProperty ("Option_Anime_OnOff", values.Option_Anime_OnOff);
    object->setProperty ("Option_Update_Check_OnOff", values.Option_Update_Check_OnOff);
    object->setProperty ("Option_Change_Meter", values.Option_Change_Meter);
    // Cast to int so that it is written as a JSON integer.
    object->setProperty ("Option_Change_Range", (int) values.Option_Change_Range);
    for (size_t i = 0; i < values.noLoadLocks.size(); ++i)
        object->setProperty (ProductConstants::noLoadKeyTable[i].settingsKey, values.noLoadLocks[i]);
    object->setProperty ("Lock_Check", values.Lock_Check);

    // Output spans several lines with up to 15 decimal places; line ends are first folded to LF,
    // then every LF becomes CR LF, so an existing CR LF never turns into CR CR LF.
    const auto text = juce::JSON::toString (root, false, 15).replace ("\r\n", "\n").replace ("\n", "\r\n");

    // Replaces the old file in one rename, after the text is completely written.
    return AtomicFileWriter::writeText (file, text);
}
