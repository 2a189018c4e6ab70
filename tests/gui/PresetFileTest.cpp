/*
 * Tests preset writing, naming, saving, exporting and reading. Writing goes through
 * buildPresetDocument and presetDocumentText, with presetNumberText formatting each number.
 * savePresetByName places files in the user folder, and exportPresetTo writes to a chosen path.
 * Reading is tested through a PatchBrowser, whose loadPreset must leave the parameters, the name
 * and the loaded flag unchanged for every unusable file. Each test gets fresh temporary folders
 * and a processor from the fixture, plus a scratch folder for files outside the preset folders.
 */
#include "core/presets/PresetFile.h"
#include "core/AtomicFileWriter.h"
#include "core/ParameterLayout.h"
#include "gui/browser/PatchBrowser.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace PresetFileTests
{
namespace
{
// Platform separator, so the path cases hold on every OS.
juce::String sep() { return juce::File::getSeparatorString(); }

// Builds a String from UTF-8 bytes, so non-ASCII test text is read as UTF-8 rather than in the
// default encoding.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

float valueOf (KQ_Plugin_Template& p, const char* id) { return p.apvts.getParameter (id)->getValue(); }

void setValue (KQ_Plugin_Template& p, const char* id, float normalised)
{
    p.apvts.getParameter (id)->setValueNotifyingHost (normalised);
}

// Creates the parent folder, then writes the text with no Unicode header bytes and no line-ending
// conversion (the two false arguments and the nullptr).
juce::File writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));
    return file;
}

struct PresetFileTest : ::testing::Test
{
    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor test;
    KQ_Plugin_Template& processor = test.processor;
    // Scratch folder under the temporary root, for files that belong to no preset folder.
    juce::File scratch = folders.root.getChildFile ("scratch");

    void SetUp() override { scratch.createDirectory(); }
};
} // namespace

//==============================================================================
TEST_F (PresetFileTest, DefaultsGiveTheProductsText)
{
    // A document built from the default parameter values, named Init.
    const auto text = presetDocumentText (buildPresetDocument (processor, "Init"));

    // The Info value is the literal "Preset Name" followed directly by the name, with no
    // separator.
    EXPECT_TRUE (
        text.startsWith ("{\r\n  \"Info\": \"Preset NameInit\",\r\n  \"Lumenite Comp\": \"Version 1.7.13\",\r\n"
                         "  \"settings\": {\r\n    \"Comp Mode\": "))
        << text;
    EXPECT_TRUE (text.endsWith ("\r\n  }\r\n}"));
    EXPECT_TRUE (text.contains ("\r\n    \"Threshold\": 0.967741906642914,\r\n"));
    // Removes every CR LF pair. Any CR or LF left over means some line ended differently.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "a line end other than CR LF";

    // The 33 keys in the processor's order, "reduction" last.
    juce::var parsed;
    ASSERT_TRUE (juce::JSON::parse (text, parsed).wasOk());
    const auto& settings = parsed["settings"].getDynamicObject()->getProperties();
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (settings.size(), 33);
    ASSERT_EQ (parameters.size(), 33);
    // Keys must follow the processor's parameter order, read from the parsed object's property
    // order.
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_EQ (settings.getName (i).toString(),
                   dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i])->paramID);
    EXPECT_EQ (settings.getName (32).toString(), "reduction");
}

TEST (PresetWriter, NumbersAreWrittenAsTheFilesShowThem)
{
    struct Case
    {
        double value;
        PresetNumberStyle style;
        const char* text;
    };
    const auto product = PresetNumberStyle::fifteenDecimals;
    const auto factory = PresetNumberStyle::sixteenSignificant;
    // Both styles write whole numbers with ".0", use exponent form with no plus sign or padding
    // (3e-6, 1.5e7), and write NaN or infinity as null. The styles differ in the last digits, as
    // 0.9677419f shows.
    const Case cases[] = {
        {0.0, product, "0.0"},
        {1.0, product, "1.0"},
        {0.25, product, "0.25"},
        {(double) 0.9677419f, product, "0.967741906642914"},
        {(double) 0.9677419f, factory, "0.9677419066429138"},
        {(double) 0.3f, factory, "0.300000011920929"},
        {3.0e-6, product, "3e-6"},
        {-2.5e-7, factory, "-2.5e-7"},
        {1.5e7, product, "1.5e7"},
        {-0.5, product, "-0.5"},
        {std::numeric_limits<double>::quiet_NaN(), product, "null"},
        {std::numeric_limits<double>::infinity(), factory, "null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (presetNumberText (c.value, c.style), juce::String (c.text)) << c.value;
}

TEST_F (PresetFileTest, TextIsRawUtf8WithJsonEscapes)
{
    // A name with multi-byte UTF-8 text, a quote, a backslash, a tab and the control byte 0x01.
    const auto name = utf8 ("Type2 60\xe2\x80\x99s FET \"q\" \\ \t\x01");
    const auto text = presetDocumentText (buildPresetDocument (processor, name));
    EXPECT_TRUE (text.contains (utf8 ("\"Preset NameType2 60\xe2\x80\x99s FET \\\"q\\\" \\\\ \\t\\u0001\""))) << text;

    juce::var parsed;
    ASSERT_TRUE (juce::JSON::parse (text, parsed).wasOk());
    // Parsing back gives the original name, so the escapes round-trip.
    EXPECT_EQ (parsed["Info"].toString(), "Preset Name" + name);
}

//==============================================================================
TEST_F (PresetFileTest, TypedNamesSaveInsideTheUserFolderOrNotAtAll)
{
    struct Case
    {
        const char* typed;
        const char* fileName; // nullptr: nothing is saved
    };
    // Reserved characters are replaced as listed; for example, a slash or backslash becomes - and
    // a colon becomes ;. Dots, spaces and tildes are kept. Empty names and device names such as
    // CON, nul with an extension, Com7 and LPT1 with a trailing space are refused, while CONSOLE
    // is allowed.
    const Case cases[] = {
        {"a/b:c*d?e\"f<g>h|i\xc2\xa5", "a-b;c#d!e'f(g)h-i%.LumenitePreset"},
        {"Bass v1.2", "Bass v1.2.LumenitePreset"},
        {"a\\b", "a-b.LumenitePreset"},
        {"C:\\x", "C;-x.LumenitePreset"},
        {"~", "~.LumenitePreset"},
        {"~Warm Pad", "~Warm Pad.LumenitePreset"},
        {".", "..LumenitePreset"},
        {"..", "...LumenitePreset"},
        {"../x", "..-x.LumenitePreset"},
        {" Pad ", " Pad .LumenitePreset"},
        {"CONSOLE", "CONSOLE.LumenitePreset"},
        {"", nullptr},
        {"CON", nullptr},
        {"nul.old", nullptr},
        {"Com7", nullptr},
        {"LPT1 ", nullptr},
    };

    const auto folder = userPresetFolder();
    for (const auto& c : cases)
    {
        const auto typed = utf8 (c.typed);
        // A default File comes back when nothing is saved.
        const auto saved = savePresetByName (processor, typed);
        if (c.fileName == nullptr)
        {
            EXPECT_EQ (saved, juce::File()) << c.typed;
            continue;
        }
        ASSERT_NE (saved, juce::File()) << c.typed;
        EXPECT_EQ (saved.getParentDirectory(), folder) << c.typed;
        EXPECT_EQ (saved.getFileName(), utf8 (c.fileName)) << c.typed;
        EXPECT_TRUE (saved.existsAsFile()) << c.typed;

        juce::var parsed;
        ASSERT_TRUE (juce::JSON::parse (saved.loadFileAsString(), parsed).wasOk()) << c.typed;
        // Info carries the sanitised name, not the typed one.
        EXPECT_EQ (parsed["Info"].toString(), "Preset Name" + sanitisePresetName (typed));
    }

    // Every file that exists is one of the expected ones, directly in the user folder.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 11);
    EXPECT_TRUE (folder.getChildFile ("Bass v1.2.LumenitePreset").existsAsFile());
    // "Bass v1.2" keeps its whole name, because ".2" is not treated as an extension.
    EXPECT_FALSE (folder.getChildFile ("Bass v1.LumenitePreset").exists());
}

TEST_F (PresetFileTest, SavingTheSameNameAgainReplacesTheFile)
{
    setValue (processor, ParamIds::ratio, 0.1f);
    const auto first = savePresetByName (processor, "Twice");
    setValue (processor, ParamIds::ratio, 0.9f);
    const auto second = savePresetByName (processor, "Twice");
    // Saving twice under one name returns the same file.
    ASSERT_EQ (first, second);

    juce::var parsed;
    ASSERT_TRUE (juce::JSON::parse (second.loadFileAsString(), parsed).wasOk());
    // The file holds the later value, compared at float precision with what the processor reports.
    EXPECT_FLOAT_EQ ((float) (double) parsed["settings"]["Ratio"], valueOf (processor, ParamIds::ratio));
    // The second save replaced the first, so the folder holds a single file.
    EXPECT_EQ (userPresetFolder().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (PresetFileTest, ExportAppendsTheExtensionAndNamesTheInfoAfterTheFile)
{
    // A name without the preset extension gets it appended, even when the name contains a dot, and
    // Info takes the file's name.
    const auto plain = exportPresetTo (processor, scratch.getChildFile ("Live Set v2.1"));
    ASSERT_EQ (plain, scratch.getChildFile ("Live Set v2.1.LumenitePreset"));
    juce::var parsed;
    ASSERT_TRUE (juce::JSON::parse (plain.loadFileAsString(), parsed).wasOk());
    EXPECT_EQ (parsed["Info"].toString(), "Preset NameLive Set v2.1");

    // The extension in another letter case is accepted as it is, with nothing appended.
    const auto anyCase = exportPresetTo (processor, scratch.getChildFile ("Keep.lumenitepreset"));
    EXPECT_EQ (anyCase, scratch.getChildFile ("Keep.lumenitepreset"));
    EXPECT_TRUE (anyCase.existsAsFile());

    // No folder is created for an export.
    const auto missing = scratch.getChildFile ("no such folder");
    // A missing parent folder makes the export return a default File, and the folder is not
    // created.
    EXPECT_EQ (exportPresetTo (processor, missing.getChildFile ("x")), juce::File());
    EXPECT_FALSE (missing.exists());
}

TEST_F (PresetFileTest, UnknownDocumentsFolderWritesAndCreatesNothing)
{
    // The folder lookup is overridden to return an empty File, so every folder derived from it is
    // empty as well.
    Platform::setOverrides ({[] (Platform::Folder) { return juce::File(); }, nullptr});
    EXPECT_EQ (getPresetRoot(), juce::File());
    EXPECT_EQ (userPresetFolder(), juce::File());
    EXPECT_EQ (savePresetByName (processor, "Anything"), juce::File());
    EXPECT_EQ (folders.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1); // scratch only
    // Also checks that nothing was created under the current working directory.
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("Brevind").exists());
}

TEST_F (PresetFileTest, GetPresetRootCreatesTheProductFolder)
{
    const auto root = getPresetRoot();
    // The root sits two levels below Documents under the test root, and the call creates it.
    EXPECT_EQ (root, folders.root.getChildFile ("Documents").getChildFile ("Brevind").getChildFile ("Lumenite Comp"));
    EXPECT_TRUE (root.isDirectory());
}

TEST (PresetNamePart, TextBetweenTheLastSeparatorAndTheLastDot)
{
    // Only the last dot after the last separator cuts. Dots in folders are ignored, a file name
    // that is only a leading-dot word stays whole, and "..ext" keeps one dot.
    const std::pair<juce::String, juce::String> cases[] = {
        {sep() + "x" + sep() + "Bass v1.2.LumenitePreset", "Bass v1.2"},
        {sep() + "x" + sep() + ".hidden", ".hidden"},
        {sep() + "x.y" + sep() + "noext", "noext"},
        {"plain.txt", "plain"},
        {sep() + "x" + sep() + "..LumenitePreset", "."},
        {"", ""},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ (presetNamePart (path), expected) << path;
}

//==============================================================================
TEST_F (PresetFileTest, AtomicWriterLeavesNoTraceOnFailureAndNoPresetNamedTemporary)
{
    const auto target = scratch.getChildFile ("Keep.LumenitePreset");
    // An existing target with old content, so the test can show that failed writes leave it alone
    // and a good write replaces it.
    writeText (target, "old");

    // The temporary name is hidden and never looks like a preset.
    const auto temporary = AtomicFileWriter::temporarySiblingFor (target);
    EXPECT_EQ (temporary.getParentDirectory(), scratch);
    EXPECT_TRUE (temporary.getFileName().startsWithChar ('.'));
    // true makes the match case-insensitive, so no letter case of the extension is allowed in the
    // temporary name.
    EXPECT_FALSE (temporary.getFileName().matchesWildcard ("*.LumenitePreset", true));

    // A target that is a folder, or whose folder is missing, is refused; nothing is left behind.
    const auto folderTarget = scratch.getChildFile ("Folder.LumenitePreset");
    folderTarget.createDirectory();
    // Writing onto a folder fails, and the folder stays a folder.
    EXPECT_FALSE (AtomicFileWriter::writeText (folderTarget, "new"));
    // A missing parent makes the write fail, and the parent is not created.
    EXPECT_FALSE (AtomicFileWriter::writeText (scratch.getChildFile ("missing").getChildFile ("x"), "new"));
    EXPECT_FALSE (scratch.getChildFile ("missing").exists());
    EXPECT_TRUE (folderTarget.isDirectory());

    EXPECT_TRUE (AtomicFileWriter::writeText (target, "new"));
    EXPECT_EQ (target.loadFileAsString(), "new");
    // Scratch holds only the target and the folder target, so no temporary file was left behind.
    EXPECT_EQ (scratch.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2) << "left-over temporary file";
}

//==============================================================================
// The reader, through the list panel that owns it.
struct PresetReaderTest : PresetFileTest
{
    // The browser whose loadPreset is the reader under test.
    std::unique_ptr<PatchBrowser> browser;

    void SetUp() override
    {
        PresetFileTest::SetUp();
        browser = std::make_unique<PatchBrowser> (processor, true);
        // A first good load, so there is a name and a flag to keep.
        const auto good = writeText (scratch.getChildFile ("Good.LumenitePreset"), "{\"settings\": {\"Ratio\": 0.5}}");
        // This first good load gives the name "Good" and sets loadedFlag, the state that every
        // failing load below must keep.
        browser->loadPreset (good.getFullPathName(), true);
        ASSERT_EQ (browser->getPatchName(), "Good");
        ASSERT_TRUE (browser->loadedFlag);
        // Threshold is set after the load to 0.5, the value each failing load must leave in place.
        setValue (processor, ParamIds::threshold, 0.5f);
    }
};

TEST_F (PresetReaderTest, UnusableFilesLoadNothing)
{
    // Ten thousand levels of nested brackets; such a file must load nothing.
    const auto deep = "{\"settings\": {\"Threshold\": 0.1}, \"a\": " + juce::String::repeatedString ("[", 10000) +
                      juce::String::repeatedString ("]", 10000) + "}";
    // A padding string of 2 << 20 = 2097152 characters, which puts the file just over 2 MiB.
    const auto big =
        "{\"settings\": {\"Threshold\": 0.1}, \"pad\": \"" + juce::String::repeatedString ("x", 2 << 20) + "\"}";
    const std::pair<const char*, juce::String> cases[] = {
        {"empty", ""},
        {"not JSON", "settings: Threshold = 0.1"},
        {"array root", "[{\"settings\": {\"Threshold\": 0.1}}]"},
        {"settings missing", "{\"Info\": \"Preset NameX\", \"Threshold\": 0.1}"},
        {"settings a number", "{\"settings\": 0.1}"},
        {"settings an array", "{\"settings\": [0.1]}"},
        {"2 MB", big},
        {"nesting 10000 deep", deep},
    };

    // Each unusable file must leave threshold at 0.5, the name "Good" and loadedFlag set.
    auto expectNothingLoaded = [&] (const juce::File& file, const char* what)
    {
        browser->loadPreset (file.getFullPathName(), false);
        EXPECT_FLOAT_EQ (valueOf (processor, ParamIds::threshold), 0.5f) << what;
        EXPECT_EQ (browser->getPatchName(), "Good") << what;
        EXPECT_TRUE (browser->loadedFlag) << what;
    };

    for (const auto& [what, text] : cases)
        expectNothingLoaded (writeText (scratch.getChildFile (juce::String (what) + ".LumenitePreset"), text), what);

    expectNothingLoaded (scratch.getChildFile ("missing.LumenitePreset"), "missing file");
    const auto folder = scratch.getChildFile ("Folder.LumenitePreset");
    folder.createDirectory();
    expectNothingLoaded (folder, "a folder");
    // Empty and relative paths are ignored as well.
    browser->loadPreset ("", false);
    browser->loadPreset ("relative.LumenitePreset", false);
    EXPECT_EQ (browser->getPatchName(), "Good");

    // Bytes that are no UTF-8 text (the JSON guard and the parser could read them differently).
    auto writeBytes = [&] (const char* name, const std::string& bytes)
    {
        const auto file = scratch.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    };
    // An invalid UTF-8 byte inside a string value must reject the whole file, not just that value.
    expectNothingLoaded (
        writeBytes ("malformed.LumenitePreset", "{\"settings\": {\"Threshold\": 0.1}, \"x\": \"\xfa\"}"),
        "malformed UTF-8");
    // The length of 35 keeps the NUL and the bytes after it. A plain C-string constructor would
    // stop at the NUL.
    expectNothingLoaded (
        writeBytes ("with-zero-byte.LumenitePreset", std::string ("{\"settings\": {\"Threshold\": 0.1}}\0}}", 35)),
        "a NUL");

    // A byte-order mark in front of good text is fine.
    browser->loadPreset (
        writeBytes ("bom.LumenitePreset", "\xef\xbb\xbf{\"settings\": {\"Threshold\": 0.1}}").getFullPathName(), false);
    // A UTF-8 byte-order mark before valid text loads normally.
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIds::threshold), 0.1f);
}

TEST_F (PresetReaderTest, ValuesAreCheckedBeforeTheyReachAParameter)
{
    struct Case
    {
        const char* json;
        float expected; // -1: unchanged
    };
    // Non-finite, null, array and object values are skipped. Numbers are clamped to 0..1, a
    // numeric string is parsed, a non-numeric string and 1e-40 both end as 0, and true gives 1.
    const Case cases[] = {
        {"\"nan\"", -1.0f},
        {"\"inf\"", -1.0f},
        {"1e999", -1.0f},
        {"-1e999", -1.0f},
        {"null", -1.0f},
        {"[]", -1.0f},
        {"{}", -1.0f},
        {"-0.5", 0.0f},
        {"1.5", 1.0f},
        {"\"0.25\"", 0.25f},
        {"\"abc\"", 0.0f},
        {"0.75", 0.75f},
        {"true", 1.0f},
        {"1e-40", 0.0f},
    };
    const auto file = scratch.getChildFile ("Value.LumenitePreset");
    for (const auto& c : cases)
    {
        // Reset to 0.5 each round, so an unchanged value can be detected.
        setValue (processor, ParamIds::input, 0.5f);
        writeText (file, "{\"settings\": {\"Input\": " + juce::String (c.json) + "}}");
        browser->loadPreset (file.getFullPathName(), false);
        // Even when the value is skipped, the file still loads and gives its name.
        EXPECT_EQ (browser->getPatchName(), "Value") << c.json;
        const auto value = valueOf (processor, ParamIds::input);
        EXPECT_FLOAT_EQ (value, c.expected < 0.0f ? 0.5f : c.expected) << c.json;
    }
}

TEST_F (PresetReaderTest, LocksListenAndTheHostMeterAreNeverTakenFromAFile)
{
    const auto file = writeText (scratch.getChildFile ("All.LumenitePreset"),
                                 "{\"settings\": {\"Threshold\": 0.1, \"Input\": 0.2, \"SC Listen\": 1.0, "
                                 "\"reduction\": 0.7, \"Ratio\": 0.9}}");

    processor.presetLoadLocks[0] = true; // Threshold
    browser->loadPreset (file.getFullPathName(), false);
    // The locked threshold keeps 0.5, while the unlocked input still loads 0.2.
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIds::threshold), 0.5f);
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIds::input), 0.2f);
    // SC Listen stays 0 even though the file says 1.
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIds::scListen), 0.0f);
    // The host gain-reduction parameter ignores the file's reduction value.
    EXPECT_FLOAT_EQ (static_cast<juce::AudioProcessorParameter*> (processor.hostGainReductionParameter)->getValue(),
                     0.0f);
    // A load while a lock is in force leaves loadedFlag cleared.
    EXPECT_FALSE (browser->loadedFlag);

    processor.presetLoadLocks[0] = false;
    browser->loadPreset (file.getFullPathName(), false);
    // With the lock off, threshold loads, but SC Listen is still refused.
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIds::threshold), 0.1f);
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIds::scListen), 0.0f);
}

TEST_F (PresetReaderTest, APartialFileChangesOnlyWhatItNames)
{
    std::vector<float> before;
    // Snapshot of every parameter's normalised value before the load.
    for (auto* parameter : processor.getParameters())
        before.push_back (parameter->getValue());

    // The unknown key is ignored, and a non-string Info does not stop the load.
    const auto file = writeText (scratch.getChildFile ("Partial.LumenitePreset"),
                                 "{\"settings\": {\"Ratio\": 0.75, \"Unknown\": 0.3}, \"Info\": 5}");
    browser->loadPreset (file.getFullPathName(), false);

    const auto& parameters = processor.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto id = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i])->paramID;
        // Only Ratio may move. Every other parameter must be exactly as it was.
        if (id == ParamIds::ratio)
            EXPECT_NE (parameters[i]->getValue(), before[(size_t) i]);
        else
            EXPECT_EQ (parameters[i]->getValue(), before[(size_t) i]) << id;
    }
}

TEST_F (PresetReaderTest, SavedValuesComeBackAtFloatPrecision)
{
    // A fixed seed, so the same values are used on every run.
    juce::Random random (20);
    std::vector<float> saved;
    for (const auto& id : ParamIds::all())
    {
        auto* parameter = processor.apvts.getParameter (id);
        // SC Listen is left as it is, because a load never takes it from a file.
        if (id != ParamIds::scListen)
            parameter->setValueNotifyingHost (random.nextFloat());
        saved.push_back (parameter->getValue());
    }
    const auto file = savePresetByName (processor, "Round Trip");
    ASSERT_NE (file, juce::File());

    // Defaults are set first, so equality after the load shows that the file supplied every value.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    browser->loadPreset (file.getFullPathName(), false);

    // Exact equality: the written text keeps enough digits for every value to come back at float
    // precision.
    for (int i = 0; i < ParamIds::all().size(); ++i)
        EXPECT_EQ (processor.apvts.getParameter (ParamIds::all()[i])->getValue(), saved[(size_t) i])
            << ParamIds::all()[i];
    EXPECT_EQ (browser->getPatchName(), "Round Trip");
    // A file from the user folder is tagged with folder_name UserPreset in presetInfo.
    EXPECT_EQ (browser->presetInfo["folder_name"], "UserPreset");
}
} // namespace PresetFileTests
