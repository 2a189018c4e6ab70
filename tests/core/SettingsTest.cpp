/*
 * Tests reading and writing the per-user settings file. The fixture points the platform's
 * application-data folder at a fresh temporary folder, clears the process-wide options, and undoes
 * both when the test ends. Read tests set options and processor fields away from their defaults,
 * arrange a file or its absence, call loadUserSettings on a processor, and check what changed. A
 * file that cannot be read or parsed changes nothing and leaves settingsLoaded false. A file with
 * no JSON object resets everything to defaults. Out-of-range values fall back key by key. Write
 * tests save currentUserSettings (p) through saveUserSettings and inspect the bytes, the folder,
 * and what reads back.
 */
#include "core/PluginProcessor.h"
#include "core/UserSettings.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace SettingsTests
{
namespace
{
// Points the application-data folder at a fresh temporary folder and puts the process-wide
// options back afterwards.
class Settings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A unique name: ctest runs many of these tests at once in separate processes.
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("lumenite-settings-" + juce::Uuid().toString());
        // A fatal failure in SetUp skips the test body, so nothing is written when the folder
        // could not be made.
        ASSERT_TRUE (root.createDirectory().wasOk());
        appData = root.getChildFile ("AppData");
        ASSERT_TRUE (appData.createDirectory().wasOk());
        // The folder argument is ignored, so every kind of platform folder resolves to appData.
        // The second field is left null.
        Platform::setOverrides ({[this] (Platform::Folder) { return appData; }, nullptr});
        // The options are process-wide, so they are reset to default-constructed values before
        // each test, and no test sees another's options.
        UserOptions::set ({});
    }

    void TearDown() override
    {
        // The overrides are cleared before the folder is deleted, so nothing still points into it.
        Platform::setOverrides ({});
        UserOptions::set ({});
        root.deleteRecursively();
    }

    // These paths are where the code under test is expected to look. The file name is checked
    // literally, so a change in the reader's path breaks every test here.
    juce::File preferenceFolder() const { return appData.getChildFile ("Brevind/Lumenite Comp/Preference"); }
    juce::File settingsFile() const { return preferenceFolder().getChildFile ("Def_1_5.Lumenite_Setup"); }

    // An ASSERT failure inside this void helper ends only the helper. The calling test keeps
    // running with the failure recorded.
    void writeSettings (const juce::String& text) const
    {
        ASSERT_TRUE (preferenceFolder().createDirectory().wasOk());
        ASSERT_TRUE (settingsFile().replaceWithText (text));
    }

    // For content a juce::String cannot carry unchanged, such as malformed UTF-8 or an embedded
    // NUL.
    void writeBytes (const std::string& bytes) const
    {
        ASSERT_TRUE (preferenceFolder().createDirectory().wasOk());
        ASSERT_TRUE (settingsFile().replaceWithData (bytes.data(), bytes.size()));
    }

    // Options and processor fields away from every default, to see what a read changes.
    static UserOptions::Values unusualOptions()
    {
        // Each value differs from the default that the AbsentKeys and NoObject tests expect, so
        // any field a read touches shows up.
        UserOptions::Values v;
        v.Graph_Color_Back = 0.3;
        v.Graph_Color_GR = 0.4;
        v.Graph_Bri_Wave = 1.5;
        v.Graph_Bri_CompC = 3.5;
        v.Option_Slider_Weight = 2.0;
        v.Option_Meter_Scale = -50.0f;
        v.Option_Lumenite_Click = true;
        v.Option_Anime_OnOff = true;
        v.Option_Update_Check_OnOff = false;
        v.Option_Change_Range = 3;
        return v;
    }

    static void makeUnusual (KQ_Plugin_Template& p)
    {
        UserOptions::set (unusualOptions());
        p.savedUiScale = 2.5f;
        p.compactMeters = true;
        // fill sets every lock, the placeholder rows included.
        p.presetLoadLocks.fill (true);
        p.lockPanelShown = true;
    }

    juce::File root, appData;
};

// Each field is compared on its own. Doubles use DOUBLE_EQ and the float meter floor uses
// FLOAT_EQ, both within 4 ULPs.
void expectOptions (const UserOptions::Values& actual, const UserOptions::Values& expected)
{
    EXPECT_DOUBLE_EQ (actual.Graph_Color_Back, expected.Graph_Color_Back);
    EXPECT_DOUBLE_EQ (actual.Graph_Color_GR, expected.Graph_Color_GR);
    EXPECT_DOUBLE_EQ (actual.Graph_Bri_Wave, expected.Graph_Bri_Wave);
    EXPECT_DOUBLE_EQ (actual.Graph_Bri_CompC, expected.Graph_Bri_CompC);
    EXPECT_DOUBLE_EQ (actual.Option_Slider_Weight, expected.Option_Slider_Weight);
    EXPECT_FLOAT_EQ (actual.Option_Meter_Scale, expected.Option_Meter_Scale);
    EXPECT_EQ (actual.Option_Lumenite_Click, expected.Option_Lumenite_Click);
    EXPECT_EQ (actual.Option_Anime_OnOff, expected.Option_Anime_OnOff);
    EXPECT_EQ (actual.Option_Update_Check_OnOff, expected.Option_Update_Check_OnOff);
    EXPECT_EQ (actual.Option_Change_Range, expected.Option_Change_Range);
}
} // namespace

TEST_F (Settings, UnreadableSituationsChangeNothing)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
    };
    // Each case stops the read before anything is applied. There is no folder, or an empty File as
    // the application-data folder, or text that is not a complete JSON value. One example is a
    // bare key without braces, another is 200000 nested brackets.
    const std::vector<Case> cases{
        {"no preference folder", [] {}},
        {"application-data folder unknown",
         [] {
             Platform::setOverrides ({[] (Platform::Folder) { return juce::File(); }, nullptr});
         }},
        {"starts with a letter", [this] { writeSettings ("Option_Change_Range: 2"); }},
        {"starts with a digit", [this] { writeSettings ("2"); }},
        {"syntax error", [this] { writeSettings ("{\"Option_Change_Range\": }"); }},
        {"unterminated object", [this] { writeSettings ("{\"Option_Change_Range\": 2"); }},
        {"nested too deep", [this] { writeSettings (juce::String::repeatedString ("[", 200000)); }},
        // Numbers the framework's parser would overflow a signed integer on.
        {"exponent too long", [this] { writeSettings ("{\"Option_Change_Range\": 2e9999999999}"); }},
        {"integer too long", [this] { writeSettings ("{\"Option_Change_Range\": 1234567890123456789012}"); }},
        {"minus before a point", [this] { writeSettings ("{\"Option_Change_Range\": -.66666666666666666666}"); }},
        // Bytes that are no UTF-8 text: the JSON guard and the parser could read them differently.
        {"malformed UTF-8", [this] { writeBytes ("{\"Option_Change_Range\": 2, \"x\": \"\xfa\"}"); }},
        {"a NUL", [this] { writeBytes (std::string ("{\"Option_Change_Range\": 2}\0}", 28)); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh processor per case, but the options are process-wide, so makeUnusual sets them
        // again each time.
        KQ_Plugin_Template p;
        makeUnusual (p);
        c.arrange();

        p.loadUserSettings();

        EXPECT_FALSE (p.settingsLoaded);
        expectOptions (UserOptions::get(), unusualOptions());
        EXPECT_FLOAT_EQ (p.savedUiScale, 2.5f);
        EXPECT_TRUE (p.compactMeters);
        EXPECT_TRUE (p.lockPanelShown);
        for (bool lock : p.presetLoadLocks)
            EXPECT_TRUE (lock);

        // Cleanup between cases: the file is removed and the override restored, because the
        // "unknown" case replaced it with an empty File.
        preferenceFolder().deleteRecursively();
        Platform::setOverrides ({[this] (Platform::Folder) { return appData; }, nullptr});
    }
}

TEST_F (Settings, NoObjectGivesEveryDefault)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
    };
    // In these cases there is no object to read, but unlike the failures above they count as
    // loaded and reset every value to its default.
    const std::vector<Case> cases{
        {"file missing", [this] { ASSERT_TRUE (preferenceFolder().createDirectory().wasOk()); }},
        {"empty file", [this] { writeSettings (""); }},
        {"blank file", [this] { writeSettings (" \r\n\t "); }},
        {"top-level array", [this] { writeSettings ("[{\"Option_Change_Range\": 2}]"); }},
        {"folder in the file's place", [this] { ASSERT_TRUE (settingsFile().createDirectory().wasOk()); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KQ_Plugin_Template p;
        makeUnusual (p);
        // A non-default value here shows that savedUiScale takes defaultUiScale instead of a fixed
        // number.
        p.defaultUiScale = 1.4f;
        c.arrange();

        p.loadUserSettings();

        EXPECT_TRUE (p.settingsLoaded);
        expectOptions (UserOptions::get(), UserOptions::Values{});
        EXPECT_FLOAT_EQ (p.savedUiScale, 1.4f);
        EXPECT_FALSE (p.compactMeters);
        EXPECT_FALSE (p.lockPanelShown);
        for (size_t i = 0; i < p.presetLoadLocks.size(); ++i)
            EXPECT_EQ (p.presetLoadLocks[i], i >= 7) << "lock " << i + 1; // placeholders keep theirs

        preferenceFolder().deleteRecursively();
    }
}

TEST_F (Settings, AbsentKeysReadAsZeroOrFalseExceptTwo)
{
    // The text after the closing brace is ignored; the empty object is read and counts as loaded.
    writeSettings ("{} followed by anything");
    KQ_Plugin_Template p;
    makeUnusual (p);

    p.loadUserSettings();

    EXPECT_TRUE (p.settingsLoaded);
    const auto o = UserOptions::get();
    // Absent keys read as zero or false, except the slider weight (1.0), meter floor (-30), update
    // check (true), range (1) and UI scale (1.2).
    EXPECT_EQ (o.Graph_Color_Back, 0.0);
    EXPECT_EQ (o.Graph_Color_GR, 0.0);
    EXPECT_EQ (o.Graph_Bri_Wave, 0.0);
    EXPECT_EQ (o.Graph_Bri_CompC, 0.0);
    EXPECT_EQ (o.Option_Slider_Weight, 1.0);
    EXPECT_EQ (o.Option_Meter_Scale, -30.0f);
    EXPECT_FALSE (o.Option_Lumenite_Click);
    EXPECT_FALSE (o.Option_Anime_OnOff);
    EXPECT_TRUE (o.Option_Update_Check_OnOff);
    EXPECT_EQ (o.Option_Change_Range, 1);
    EXPECT_FLOAT_EQ (p.savedUiScale, 1.2f);
    EXPECT_FALSE (p.compactMeters);
    EXPECT_FALSE (p.lockPanelShown);
    for (size_t i = 0; i < p.presetLoadLocks.size(); ++i)
        EXPECT_EQ (p.presetLoadLocks[i], i >= 7) << "lock " << i + 1;
}

TEST_F (Settings, ValuesAreRangeCheckedWhateverTheirJsonType)
{
    using Get = std::function<double (const KQ_Plugin_Template&)>;
    const Get scale = [] (const KQ_Plugin_Template& p) { return (double) p.savedUiScale; };
    const Get floorDb = [] (const KQ_Plugin_Template&) { return (double) UserOptions::get().Option_Meter_Scale; };
    const Get weight = [] (const KQ_Plugin_Template&) { return UserOptions::get().Option_Slider_Weight; };
    const Get wave = [] (const KQ_Plugin_Template&) { return UserOptions::get().Graph_Bri_Wave; };
    const Get curve = [] (const KQ_Plugin_Template&) { return UserOptions::get().Graph_Bri_CompC; };
    const Get back = [] (const KQ_Plugin_Template&) { return UserOptions::get().Graph_Color_Back; };
    const Get colour = [] (const KQ_Plugin_Template&) { return UserOptions::get().Graph_Color_GR; };
    const Get range = [] (const KQ_Plugin_Template&) { return (double) UserOptions::get().Option_Change_Range; };

    struct Case
    {
        const char* key;
        const char* json;
        // A reference is safe here because the named functions above outlive the vector.
        const Get& read;
        double expected;
    };
    // A numeric string is read like the number itself. A non-finite value, or one outside the
    // key's range, gives that key's fallback. For example, the UI scale accepts 0.3 to 5, so 0.29
    // and 5.5 both give 1.2, and the meter floor accepts -60 to -10. Option_Change_Range drops the
    // fraction (2.7 gives 2), and 4294967298, which is 2^32 + 2 and would give 2 if cut to 32
    // bits, gives the fallback 1. "0.02e0000000000002" is 0.02 × 10² = 2, so the long zero-padded
    // exponent is still read.
    const std::vector<Case> cases{
        {"Option_Resize_Scale", "0.3", scale, (double) 0.3f},
        {"Option_Resize_Scale", "5", scale, 5.0},
        {"Option_Resize_Scale", "\"2\"", scale, 2.0},
        {"Option_Resize_Scale", "0.29", scale, (double) 1.2f},
        {"Option_Resize_Scale", "5.5", scale, (double) 1.2f},
        {"Option_Resize_Scale", "\"nan\"", scale, (double) 1.2f},
        {"Option_Resize_Scale", "1e300", scale, (double) 1.2f},
        {"Option_Meter_Scale", "-10", floorDb, -10.0},
        {"Option_Meter_Scale", "-60", floorDb, -60.0},
        {"Option_Meter_Scale", "\"-45\"", floorDb, -45.0},
        {"Option_Meter_Scale", "-9.5", floorDb, -30.0},
        {"Option_Meter_Scale", "-61", floorDb, -30.0},
        {"Option_Meter_Scale", "\"-inf\"", floorDb, -30.0},
        {"Option_Meter_Scale", "-1e300", floorDb, -30.0},
        {"Option_Slider_Weight", "\"1.5\"", weight, 1.5},
        {"Option_Slider_Weight", "0.4", weight, 0.4},
        {"Option_Slider_Weight", "2.2", weight, 2.2},
        {"Option_Slider_Weight", "\"abc\"", weight, 1.0},
        {"Option_Slider_Weight", "\"3\"", weight, 1.0},
        {"Option_Slider_Weight", "\"nan\"", weight, 1.0},
        {"Graph_Bri_Wave", "\"2\"", wave, 2.0},
        {"Graph_Bri_Wave", "2.1", wave, 1.0},
        {"Graph_Bri_Wave", "-0.1", wave, 1.0},
        {"Graph_Bri_Wave", "\"nan\"", wave, 1.0},
        {"Graph_Bri_CompC", "4", curve, 4.0},
        {"Graph_Bri_CompC", "\"4.5\"", curve, 2.0},
        {"Graph_Color_Back", "\"0.5\"", back, 0.5},
        {"Graph_Color_Back", "7", back, 7.0},
        {"Graph_Color_Back", "\"nan\"", back, 1.0},
        {"Graph_Color_GR", "\"inf\"", colour, 0.88},
        {"Option_Change_Range", "3", range, 3.0},
        {"Option_Change_Range", "\"2\"", range, 2.0},
        {"Option_Change_Range", "2.7", range, 2.0},
        {"Option_Change_Range", "0", range, 1.0},
        {"Option_Change_Range", "4", range, 1.0},
        {"Option_Change_Range", "1e20", range, 1.0},
        {"Option_Change_Range", "4294967298", range, 1.0},
        {"Option_Change_Range", "\"nan\"", range, 1.0},
        // Text whose exponent is too long for the framework's reader is no number.
        {"Graph_Color_Back", "\"1e9999999999\"", back, 1.0},
        {"Graph_Bri_Wave", "\"1e-9999999999\"", wave, 1.0},
        {"Option_Change_Range", "\"0.02e0000000000002\"", range, 2.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key) + " = " + c.json);
        // A file holding just this one key, so every other option reads as absent.
        writeSettings (juce::String ("{\"") + c.key + "\": " + c.json + "}");
        KQ_Plugin_Template p;
        p.loadUserSettings();
        EXPECT_DOUBLE_EQ (c.read (p), c.expected);
    }
}

// Numeric text counts as true when non-zero, even the minimum int or text with leading digits such
// as "12abc". Words such as "true" and a padded " Yes " also give true, while "abc" and "0" give
// false.
TEST_F (Settings, SwitchesStoredAsText)
{
    const std::vector<std::pair<const char*, bool>> cases{
        {"\"true\"", true},
        {"\" Yes \"", true},
        {"\"0\"", false},
        {"\"-2147483648\"", true},
        {"\"12abc\"", true},
        {"\"abc\"", false},
    };

    for (const auto& [json, expected] : cases)
    {
        SCOPED_TRACE (json);
        writeSettings (juce::String ("{\"Option_Lumenite_Click\": ") + json + "}");
        KQ_Plugin_Template p;
        p.loadUserSettings();
        EXPECT_EQ (UserOptions::get().Option_Lumenite_Click, expected);
    }
}

TEST_F (Settings, WriterOutputReadsBackUnchanged)
{
    KQ_Plugin_Template writer;
    writer.savedUiScale = 1.37f;
    writer.compactMeters = true;
    writer.lockPanelShown = true;
    // Only seven locks are given; the rest of the array becomes false. Only the first seven are
    // compared, because the file has one No_*_Load key for each of them.
    writer.presetLoadLocks = {true, false, true, false, false, true, true};

    UserOptions::Values options;
    options.Graph_Color_Back = 0.123456;
    options.Graph_Color_GR = 0.5;
    options.Graph_Bri_Wave = 1.75;
    options.Graph_Bri_CompC = 3.25;
    options.Option_Slider_Weight = 1.5;
    options.Option_Meter_Scale = -42.5f;
    options.Option_Lumenite_Click = true;
    options.Option_Anime_OnOff = true;
    options.Option_Update_Check_OnOff = false;
    options.Option_Change_Range = 2;
    UserOptions::set (options);

    // The folder does not exist yet: the writer creates it.
    ASSERT_TRUE (saveUserSettings (currentUserSettings (writer)));
    ASSERT_TRUE (settingsFile().existsAsFile());

    // Clearing the options first proves that the values checked below came from the file.
    UserOptions::set ({});
    KQ_Plugin_Template reader;
    reader.loadUserSettings();

    EXPECT_TRUE (reader.settingsLoaded);
    expectOptions (UserOptions::get(), options);
    // An exact comparison: the float must survive writing and reading unchanged.
    EXPECT_EQ (reader.savedUiScale, 1.37f);
    EXPECT_TRUE (reader.compactMeters);
    EXPECT_TRUE (reader.lockPanelShown);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ (reader.presetLoadLocks[i], writer.presetLoadLocks[i]) << "lock " << i + 1;
}

TEST_F (Settings, FileFormat)
{
    KQ_Plugin_Template p;
    auto values = currentUserSettings (p);
    values.Graph_Color_GR = 0.88;
    values.Option_Meter_Scale = -30.0;
    ASSERT_TRUE (saveUserSettings (values));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (settingsFile().loadFileAsData (bytes));
    const auto text = bytes.toString();

    EXPECT_TRUE (text.startsWith ("{")); // no byte-order mark
    EXPECT_TRUE (text.contains ("\r\n"));
    // Once every CR LF pair is removed, no lone CR or LF remains, so every line ends in CR LF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n"));

    auto parsed = juce::JSON::parse (text);
    auto* object = parsed.getDynamicObject();
    ASSERT_NE (object, nullptr);

    // The object's properties keep the file's key order, so the writer's order is checked key by
    // key, twenty keys in all.
    const juce::StringArray order{"Graph_Color_Back",    "Graph_Color_GR",
                                  "Graph_Bri_Wave",      "Graph_Bri_CompC",
                                  "Option_Resize_Scale", "Option_Slider_Weight",
                                  "Option_Meter_Scale",  "Option_Lumenite_Click",
                                  "Option_Anime_OnOff",  "Option_Update_Check_OnOff",
                                  "Option_Change_Meter", "Option_Change_Range",
                                  "No_Th_Load",          "No_In_Load",
                                  "No_Ou_Load",          "No_Mi_Load",
                                  "No_AF_Load",          "No_SC_Load",
                                  "No_OV_Load",          "Lock_Check"};
    const auto& props = object->getProperties();
    ASSERT_EQ (props.size(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (props.getName (i).toString(), order[i]);

    // Some numbers are written as text without trailing zeros, so -30 becomes "-30". The scale,
    // the range and the switches keep their JSON types.
    EXPECT_EQ (props["Graph_Color_GR"], juce::var ("0.88"));
    EXPECT_EQ (props["Option_Meter_Scale"], juce::var ("-30"));
    EXPECT_EQ (props["Graph_Color_Back"], juce::var ("1"));
    EXPECT_TRUE (props["Option_Resize_Scale"].isDouble());
    EXPECT_TRUE (props["Option_Change_Range"].isInt());
    EXPECT_TRUE (props["Option_Update_Check_OnOff"].isBool());
    EXPECT_TRUE (props["Lock_Check"].isBool());
}

TEST_F (Settings, WriterReplacesTheFileWithoutLeavingTemporaries)
{
    KQ_Plugin_Template p;
    auto values = currentUserSettings (p);
    ASSERT_TRUE (saveUserSettings (values));
    values.Option_Change_Range = 3;
    ASSERT_TRUE (saveUserSettings (values));

    // A non-recursive listing of files and folders. A temporary left behind by either save would
    // make the count larger than one.
    const auto entries = preferenceFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ (entries.size(), 1);
    EXPECT_EQ (entries[0], settingsFile());

    // The second save replaced the first, so its range value is the one read back.
    p.loadUserSettings();
    EXPECT_EQ (UserOptions::get().Option_Change_Range, 3);
}

TEST_F (Settings, WriterSkipsWhatItCannotWrite)
{
    KQ_Plugin_Template p;
    const auto values = currentUserSettings (p);

    // A folder in the file's place stays as it is.
    ASSERT_TRUE (settingsFile().createDirectory().wasOk());
    // The save fails, and the folder in the file's place is left as it was, the only entry in the
    // preference folder.
    EXPECT_FALSE (saveUserSettings (values));
    EXPECT_TRUE (settingsFile().isDirectory());
    EXPECT_EQ (preferenceFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // With no application-data folder nothing is written anywhere.
    Platform::setOverrides ({[] (Platform::Folder) { return juce::File(); }, nullptr});
    // With an empty application-data folder, the file path itself is an empty File, and saving
    // returns false.
    EXPECT_EQ (userSettingsFile(), juce::File());
    EXPECT_FALSE (saveUserSettings (values));
}
} // namespace SettingsTests
