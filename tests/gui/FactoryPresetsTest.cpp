/*
 * Tests the factory preset set that ships as a ZIP archive embedded in the program, at three
 * levels: the archive's own bytes and entries, the files the installer writes, and how each preset
 * sounds. The helpers in the anonymous namespace read entries through juce::ZipFile, walk the raw
 * central directory for fields that the entry list lacks, and snapshot folders into path-to-bytes
 * maps so that two installs can be compared whole. The fixture roots every path in a temporary
 * folder tree, and each install test starts from an empty preset folder. The sound check loads
 * each preset into a fresh processor, feeds it two seconds of a synthetic mix and bounds the level
 * change and the deepest gain reduction.
 */
#include "gui/browser/FactoryPresets.h"
#include "core/ParameterLayout.h"
#include "core/presets/PresetFile.h"
#include "gui/browser/PatchBrowser.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace FactoryPresetsTests
{
namespace
{
// The factory presets in archive order, which is also their order by name.
const char* const factoryNames[] = {"-Default-",
                                    "Acoustic American Vintage",
                                    "Acoustic Natural Focus",
                                    "Acoustic Pure Groovy",
                                    "Bass Amp",
                                    "Bass DI",
                                    "Bass Modern",
                                    "Bass Vintage",
                                    "Drums1 Kick Acoustic",
                                    "Drums1 Kick EDM",
                                    "Drums1 Kick Modern",
                                    "Drums2 Snare Acoustic",
                                    "Drums2 Snare FET More",
                                    "Drums2 Snare Vintage",
                                    "Drums3 HH Acoustic",
                                    "Drums3 HH Digital",
                                    "Drums4 Tom Low Focus",
                                    "Drums4 Tom Punchy",
                                    "Drums5 Room Crush More",
                                    "Drums5 Room Pumping",
                                    "Drums6 OH Bad Studio",
                                    "Drums6 OH Punchy & Groovy",
                                    "Drums6 OH Soft Transient",
                                    "Drums7 Bus FET Live Kits",
                                    "Drums7 Bus Modern Kits",
                                    "Drums7 Bus Smoggy Kits",
                                    "Guitar Arpeggio",
                                    "Guitar Clean",
                                    "Guitar Heavy Rhythm",
                                    "Guitar Lead",
                                    "Guitar Punk Rock",
                                    "Master Acoustic",
                                    "Master Country",
                                    "Master EDM",
                                    "Master Indie",
                                    "Master Natural",
                                    "Master Pops",
                                    "Master Rock",
                                    "MixBus British Trash",
                                    "MixBus Legend Console",
                                    "MixBus NY Groovy",
                                    "MixBus Old School",
                                    "MixBus Vintage Deluxe Tape",
                                    "Piano Acoustic",
                                    "Piano Gentleman",
                                    "Piano Pop\xe2\x80\x99n Magic",
                                    "Strings Beautiful Quartet",
                                    "Strings Extra Attack",
                                    "Strings Smooth Comp",
                                    "Synth Bass Groovy",
                                    "Synth Bass Tight",
                                    "Synth EDM Party People",
                                    "Synth EDM Rhythm",
                                    "Synth Modern",
                                    "Synth Vintage",
                                    "Type1 Modern",
                                    "Type2 60\xe2\x80\x99s FET",
                                    "Type3 Luxe VCA",
                                    "Type4 Studio Master",
                                    "Type5 OPTO",
                                    "Type6 Tube",
                                    "Vocal Aggressive Puck",
                                    "Vocal Female",
                                    "Vocal Male",
                                    "Vocal Modern Rock",
                                    "Vocal Pops",
                                    "Vocal Vintage Tube",
                                    "Voice BeatBox",
                                    "Voice Dubbing",
                                    "Voice Noisy Commentator"};
// Both the archive tests and the install tests use this count, so adding or removing a preset
// means changing the name table and this constant together.
constexpr int numFactoryPresets = 70;
// Keeps the table and the count from drifting apart at compile time rather than failing with an
// index error in a test.
static_assert (std::size (factoryNames) == numFactoryPresets);

// The table holds raw UTF-8 bytes, so the conversion must declare them as UTF-8 or the non-ASCII
// names would not compare equal to the archive's names.
juce::String nameAt (size_t i) { return juce::String (juce::CharPointer_UTF8 (factoryNames[i])); }

// The path of preset i inside the archive: every preset lies in one versioned folder and carries
// the preset extension.
juce::String entryName (size_t i) { return "FactoryPreset_v1_5/" + nameAt (i) + ".LumenitePreset"; }

// Returns an empty block when the entry cannot be opened, so a caller sees a failed read as empty
// content rather than a crash.
juce::MemoryBlock entryData (juce::ZipFile& zip, int index)
{
    juce::MemoryBlock data;
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
    if (in != nullptr)
        in->readIntoMemoryBlock (data);
    return data;
}

// The memory stream only refers to the embedded bytes (false asks for no internal copy), and the
// ZipFile is told to delete that stream when it is destroyed.
std::unique_ptr<juce::ZipFile> embeddedArchive()
{
    return std::make_unique<juce::ZipFile> (
        new juce::MemoryInputStream (factoryPresetArchiveData(), factoryPresetArchiveSize(), false), true);
}

// Flags and method of each entry, from the archive's central directory.
struct CentralEntry
{
    // The raw general-purpose flag word and compression method from the central directory header,
    // for bit tests and method checks.
    int flags, method;
    // The stored name bytes, kept undecoded so that the test can compare the exact encoding.
    juce::MemoryBlock name;
};

// Parses just enough of the ZIP layout to list each central directory entry, following the ZIP
// format's fixed offsets.
std::vector<CentralEntry> centralDirectory (const void* archive, size_t size)
{
    std::vector<CentralEntry> entries;
    const auto* bytes = static_cast<const juce::uint8*> (archive);
    // 22 bytes is the size of an end-of-central-directory record with no comment, so anything
    // smaller cannot hold one.
    if (size < 22)
        return entries;
    size_t end = size - 22;
    // Scans backwards for the end-of-central-directory signature, since an archive comment may
    // follow the record.
    while (end > 0 && juce::ByteOrder::littleEndianInt (bytes + end) != 0x06054b50)
        --end;
    // Offset 10 of that record holds the total number of entries and offset 16 the start of the
    // central directory.
    const auto count = juce::ByteOrder::littleEndianShort (bytes + end + 10);
    size_t p = juce::ByteOrder::littleEndianInt (bytes + end + 16);
    // The p + 46 guard stops before a fixed-size header would run past the buffer.
    for (int i = 0; i < count && p + 46 <= size; ++i)
    {
        // A wrong signature means the directory is not where the record said, so the walk stops
        // with the entries read so far.
        if (juce::ByteOrder::littleEndianInt (bytes + p) != 0x02014b50)
            break;
        const auto nameLength = juce::ByteOrder::littleEndianShort (bytes + p + 28);
        const auto extra = juce::ByteOrder::littleEndianShort (bytes + p + 30);
        const auto comment = juce::ByteOrder::littleEndianShort (bytes + p + 32);
        entries.push_back ({juce::ByteOrder::littleEndianShort (bytes + p + 8),
                            juce::ByteOrder::littleEndianShort (bytes + p + 10),
                            juce::MemoryBlock (bytes + p + 46, nameLength)});
        // Each header is 46 fixed bytes plus three variable parts; for example, a 40-byte name
        // with no extra field or comment moves p by 86.
        p += 46u + nameLength + extra + comment;
    }
    return entries;
}

// Keys are paths relative to the folder and the map keeps them sorted, so two snapshots compare
// equal only when they hold the same files with the same bytes.
std::map<juce::String, juce::MemoryBlock> filesIn (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
    {
        juce::MemoryBlock data;
        entry.getFile().loadFileAsData (data);
        files[entry.getFile().getRelativePathFrom (folder)] = data;
    }
    return files;
}

struct FactoryPresetsTest : ::testing::Test
{
    GuiTest::TemporaryFolders folders;
    // Matches the folder that the sound test finds the installed presets in, under the temporary
    // root.
    juce::File presetFolder = folders.root.getChildFile ("Documents/Brevind/Lumenite Comp/Preset");
    juce::File factoryFolder = presetFolder.getChildFile ("FactoryPreset_v1_5");
};
} // namespace

TEST (FactoryArchive, HoldsTheFolderAndTheSeventyPresetsInOrder)
{
    auto zip = embeddedArchive();
    // One extra entry for the folder itself, which comes first, so preset i is at entry i + 1.
    ASSERT_EQ (zip->getNumEntries(), numFactoryPresets + 1);
    EXPECT_EQ (zip->getEntry (0)->filename, "FactoryPreset_v1_5/");
    for (size_t i = 0; i < (size_t) numFactoryPresets; ++i)
        EXPECT_EQ (zip->getEntry ((int) i + 1)->filename, entryName (i));

    // Flags and methods are read straight from the archive bytes, so this checks what is actually
    // stored, not what the reader reports.
    const auto central = centralDirectory (factoryPresetArchiveData(), factoryPresetArchiveSize());
    ASSERT_EQ (central.size(), (size_t) numFactoryPresets + 1);
    for (size_t i = 0; i < central.size(); ++i)
    {
        // Bit 11 of the flags is the UTF-8 name flag, so readers decode the non-ASCII names
        // correctly.
        EXPECT_NE (central[i].flags & (1 << 11), 0) << "UTF-8 flag of entry " << i;
        if (i > 0)
        {
            // The folder entry is skipped here; each file entry must be deflated (method 8).
            EXPECT_EQ (central[i].method, 8) << "entry " << i << " is not deflated";
            const auto expected = entryName (i - 1);
            // A byte comparison, so a name stored in another encoding fails even if it would
            // decode to similar text.
            EXPECT_EQ (central[i].name, juce::MemoryBlock (expected.toRawUTF8(), expected.getNumBytesAsUTF8()));
        }
    }
}

TEST (FactoryArchive, EveryFileIsAFactoryStylePreset)
{
    auto zip = embeddedArchive();
    // Starts at 1 to skip the folder entry, so entry i holds the preset named at i - 1.
    for (int i = 1; i < zip->getNumEntries(); ++i)
    {
        const auto data = entryData (*zip, i);
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (data.getData()), (int) data.getSize());
        const auto name = nameAt ((size_t) i - 1);
        juce::var parsed;
        ASSERT_TRUE (juce::JSON::parse (text, parsed).wasOk()) << name;
        // The name follows its label with no separator, as the stored files write it.
        EXPECT_EQ (parsed["Info"].toString(), "Preset Name" + name);
        EXPECT_EQ (parsed["Lumenite Comp15"].toString(), "Version 1.5.0") << name;
        EXPECT_EQ (parsed["settings"].getDynamicObject()->getProperties().size(), 33) << name;
        // The files use CRLF line endings and two-space indentation, and they end without a
        // trailing newline.
        EXPECT_TRUE (text.endsWith ("\r\n  }\r\n}")) << name;
        // After all CRLF pairs are removed, any CR or LF left would be a lone line break in the
        // wrong style.
        EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << name;
        // Listening to the side chain, bypass, the external side chain and this setting must all
        // be off in every preset, so loading one never leaves the plug-in silent or bypassed.
        for (const auto* off : {"SC Listen", "Bypass", "EXT SideChain", "reduction"})
            EXPECT_EQ ((double) parsed["settings"][off], 0.0) << name << " " << off;
        // Entry 1 is the default preset; its exact number text pins the float formatting the
        // generator writes.
        if (i == 1)
        {
            EXPECT_TRUE (text.contains ("\"Threshold\": 0.9677419066429138,"));
            EXPECT_TRUE (text.contains ("\"Ratio\": 0.3827949464321136,"));
            EXPECT_TRUE (text.contains ("\"Lumenite Comp15\": \"Version 1.5.0\""));
        }
    }
}

#ifdef LUMENITE_PRESET_GENERATOR
// Runs the generator tool on the preset table and demands an archive that matches the embedded one
// entry by entry, so the embedded bytes cannot drift from their source.
TEST (FactoryArchive, GeneratorReproducesTheEmbeddedArchive)
{
    GuiTest::TemporaryFolders folders;
    const auto out = folders.root.getChildFile ("FactoryPreset_v1_5.zip");
    juce::ChildProcess generator;
    ASSERT_TRUE (
        generator.start (juce::StringArray{LUMENITE_PRESET_GENERATOR, LUMENITE_PRESET_TABLE, out.getFullPathName()}));
    const auto log = generator.readAllProcessOutput();
    // As long as it takes (a sanitizer build on a busy machine is slow); ctest stops a hang.
    ASSERT_TRUE (generator.waitForProcessToFinish (-1));
    ASSERT_EQ (generator.getExitCode(), 0u) << log;

    juce::ZipFile generated (out);
    auto embedded = embeddedArchive();
    ASSERT_EQ (generated.getNumEntries(), embedded->getNumEntries());
    for (int i = 0; i < generated.getNumEntries(); ++i)
    {
        const auto* a = generated.getEntry (i);
        const auto* b = embedded->getEntry (i);
        EXPECT_EQ (a->filename, b->filename);
        // Entry times must match too, or rebuilding would change the archive even with the same
        // contents.
        EXPECT_EQ (a->fileTime, b->fileTime) << a->filename;
        // Compared as text: JUCE's MemoryBlock comparison passes a null pointer to memcmp when empty.
        const auto made = entryData (generated, i), kept = entryData (*embedded, i);
        EXPECT_EQ (made.toString(), kept.toString()) << a->filename << ": regenerate the archive";
    }
}
#endif

//==============================================================================
TEST_F (FactoryPresetsTest, InstallGivesTheSeventyFilesListedInArchiveOrder)
{
    installFactoryPresets();
    // Only the presets are written into the folder; its own archive entry becomes the folder
    // itself.
    EXPECT_EQ (factoryFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), numFactoryPresets);

    GuiTest::TestProcessor test;
    // The browser's sorted list must give the archive order, which the table states is also name
    // order.
    PatchBrowser browser (test.processor, false);
    browser.initialise();
    const auto& paths = browser.getModel().paths;
    ASSERT_EQ (paths.size(), numFactoryPresets);
    for (int i = 0; i < numFactoryPresets; ++i)
        EXPECT_EQ (presetNamePart (paths[i]), nameAt ((size_t) i));
}

TEST_F (FactoryPresetsTest, EnsureInstallsOnlyWhileTheMarkerIsMissing)
{
    ensureFactoryPresets();
    // A first ensure on an empty folder installs the full set, whose snapshot is the reference
    // below.
    const auto installed = filesIn (factoryFolder);
    ASSERT_EQ (installed.size(), (size_t) numFactoryPresets);

    const auto guitar = factoryFolder.getChildFile ("Guitar Clean.LumenitePreset");
    const auto bassDi = factoryFolder.getChildFile ("Bass DI.LumenitePreset");
    ASSERT_TRUE (guitar.replaceWithText ("changed"));
    ASSERT_TRUE (bassDi.deleteFile());

    // While the set is in place, ensure leaves a user's edit and a deletion as they are.
    ensureFactoryPresets();
    EXPECT_EQ (guitar.loadFileAsString(), "changed");
    EXPECT_FALSE (bassDi.exists());

    // Removing this one file makes ensure reinstall everything, which restores the edited and
    // deleted presets as well.
    ASSERT_TRUE (factoryFolder.getChildFile ("Bass Amp.LumenitePreset").deleteFile());
    ensureFactoryPresets();
    EXPECT_EQ (filesIn (factoryFolder), installed);
}

TEST_F (FactoryPresetsTest, ReinstallingGivesTheSameFilesAndLeavesUserPresetsAlone)
{
    const auto user = presetFolder.getChildFile ("UserPreset").getChildFile ("Mine.LumenitePreset");
    user.getParentDirectory().createDirectory();
    ASSERT_TRUE (user.replaceWithText ("{\"settings\": {}}"));
    const auto userFactoryName = presetFolder.getChildFile ("UserPreset").getChildFile ("Bass Amp.LumenitePreset");
    ASSERT_TRUE (userFactoryName.replaceWithText ("mine too"));

    // Installing twice must give identical folders, so an install overwrites with the same bytes
    // and leaves nothing behind.
    installFactoryPresets();
    const auto first = filesIn (presetFolder);
    installFactoryPresets();
    EXPECT_EQ (filesIn (presetFolder), first);
    // 70 factory files plus the two user files; a temporary file left by the install would raise
    // the count.
    EXPECT_EQ (first.size(), (size_t) numFactoryPresets + 2) << "left-over temporary files?";
    EXPECT_EQ (user.loadFileAsString(), "{\"settings\": {}}");
    // A user preset that shares a factory preset's name lives in another folder and is not
    // overwritten.
    EXPECT_EQ (userFactoryName.loadFileAsString(), "mine too");
}

TEST_F (FactoryPresetsTest, UnknownDocumentsFolderInstallsNothing)
{
    // Folder lookups return an empty File, so the installers have no destination and must write
    // nothing under the root.
    Platform::setOverrides ({[] (Platform::Folder) { return juce::File(); }, nullptr});
    installFactoryPresets();
    ensureFactoryPresets();
    EXPECT_EQ (folders.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (FactoryPresetsTest, AnEntryOutsideTheSetEndsTheInstall)
{
    juce::ZipFile::Builder builder;
    const auto add = [&] (const juce::String& name, const juce::String& text)
    {
        // Folder entries are stored at level 0 and files at level 6; the fixed time keeps the
        // archive the same on each run.
        builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true),
                          name.endsWithChar ('/') ? 0 : 6,
                          name,
                          juce::Time (2024, 0, 1, 0, 0, 0, 0, true));
    };
    add ("FactoryPreset_v1_5/", "");
    add ("FactoryPreset_v1_5/A.LumenitePreset", "a");
    // This entry's path climbs out of the target folder, and it comes between two ordinary files.
    add ("FactoryPreset_v1_5/../Evil.LumenitePreset", "evil");
    add ("FactoryPreset_v1_5/B.LumenitePreset", "b");
    juce::MemoryOutputStream zipped;
    ASSERT_TRUE (builder.writeToStream (zipped, nullptr));

    const auto result = installFactoryPresetsFrom (zipped.getData(), zipped.getDataSize(), presetFolder);
    // Two entries are done (the folder and A) before the escaping entry stops the install, so B
    // after it is never written.
    EXPECT_EQ (result.entriesDone, 2);
    EXPECT_FALSE (result.complete);
    EXPECT_EQ (factoryFolder.getChildFile ("A.LumenitePreset").loadFileAsString(), "a");
    EXPECT_FALSE (presetFolder.getChildFile ("Evil.LumenitePreset").exists());
    EXPECT_FALSE (factoryFolder.getChildFile ("B.LumenitePreset").exists());

    // Bytes that are no archive install nothing.
    const char junk[] = "not a zip";
    // Bytes that do not parse as an archive give a count of zero rather than an error.
    EXPECT_EQ (installFactoryPresetsFrom (junk, sizeof (junk), presetFolder).entriesDone, 0);
}

TEST_F (FactoryPresetsTest, DefaultPresetLoadsExactlyTheDefaults)
{
    installFactoryPresets();
    GuiTest::TestProcessor test;
    auto& p = test.processor;
    // A fixed seed gives the same random settings on every run, so a failure can be reproduced.
    juce::Random random (7);
    // Every parameter except the side chain listen switch is moved away from its default first;
    // otherwise a load that changed nothing would pass.
    for (const auto& id : ParamIds::all())
        if (id != ParamIds::scListen)
            p.apvts.getParameter (id)->setValueNotifyingHost (random.nextFloat());

    const auto result = readPresetFile (p, factoryFolder.getChildFile ("-Default-.LumenitePreset"), p.presetLoadLocks);
    ASSERT_TRUE (result.loaded);
    EXPECT_EQ (result.patchName, "-Default-");
    EXPECT_EQ (result.folderName, "FactoryPreset_v1_5");
    for (const auto& id : ParamIds::all())
    {
        auto* parameter = p.apvts.getParameter (id);
        // The stored values must come back exactly equal to the defaults, not just close to them.
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << id;
    }
}

//==============================================================================
// One factory preset on a short synthetic mix: drum-like bursts over a held tone.
static void checkPresetSound (const juce::File& folder, const juce::String& name)
{
    // Each preset runs in its own processor, so no state carries over from one preset to the next.
    SCOPED_TRACE (name);

    constexpr double rate = 48000.0;
    constexpr int block = 64;
    GuiTest::TestProcessor test (false, rate, block);
    auto& p = test.processor;
    const auto file = folder.getChildFile (name + ".LumenitePreset");
    ASSERT_TRUE (readPresetFile (p, file, p.presetLoadLocks).loaded);
    p.prepareToPlay (rate, block); // as a host would after a program change
    p.editorShowing = 1;           // the compressor publishes its gains while metered

    // 2 s: a 110 Hz tone with a kick-like burst every 250 ms and a snare-like one between.
    const int total = (int) (2.0 * rate);
    juce::AudioBuffer<double> input (2, total);
    juce::Random noise (3);
    for (int i = 0; i < total; ++i)
    {
        const double t = i / rate;
        // Kicks start every 250 ms and decay with a 40 ms time constant; the shifted modulo starts
        // snare bursts at 375 ms, 875 ms and so on, halfway between kicks.
        const double beat = std::fmod (t, 0.25);
        const double offBeat = std::fmod (t + 0.125, 0.5);
        const double kick = std::exp (-beat / 0.04) * std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * beat);
        const double snare = std::exp (-offBeat / 0.03) * (noise.nextDouble() * 2.0 - 1.0);
        const double tone = 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t);
        input.setSample (0, i, kick + 0.6 * snare + tone);
        // The right channel mixes the kick and snare slightly lower, so the two channels differ.
        input.setSample (1, i, 0.9 * kick + 0.5 * snare + tone);
    }
    const auto rmsOf = [] (const juce::AudioBuffer<double>& b, int start)
    {
        double sum = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = start; i < b.getNumSamples(); ++i)
                sum += b.getSample (ch, i) * b.getSample (ch, i);
        return std::sqrt (sum / (2.0 * (b.getNumSamples() - start)));
    };
    // Scales the whole mix to an RMS of -18 dBFS, a gain of about 0.126 over the measured RMS, so
    // every preset sees the same input level.
    input.applyGain (std::pow (10.0, -18.0 / 20.0) / rmsOf (input, 0));

    juce::AudioBuffer<double> output (2, total);
    juce::AudioBuffer<double> chunk (2, block);
    juce::MidiBuffer midi;
    double smallestGain = 1.0;
    for (int start = 0; start + block <= total; start += block)
    {
        for (int ch = 0; ch < 2; ++ch)
            chunk.copyFrom (ch, 0, input, ch, start, block);
        p.processBlock (chunk, midi);
        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, start, chunk, ch, 0, block);
        // Gain reduction is only sampled after the first 0.5 s, when the compressor has settled on
        // the pattern; the gain is one minus the reported reduction.
        if (start >= (int) (0.5 * rate))
            smallestGain = std::min (smallestGain, 1.0 - p.signalPath.getGainReduction());
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < total; ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (ch, i)));

    const auto settled = (int) (0.5 * rate);
    // Compares output and input RMS over the same settled span; for example, an output RMS half
    // the input's gives about -6.02 dB and fails.
    const auto levelChange = 20.0 * std::log10 (rmsOf (output, settled) / rmsOf (input, settled));
    EXPECT_LT (std::abs (levelChange), 6.0) << "output level change " << levelChange << " dB";
    // Turns the smallest linear gain into decibels of reduction; for example, a gain of 0.1 is 20
    // dB, under the 24 dB limit.
    const auto deepest = -20.0 * std::log10 (smallestGain);
    EXPECT_LT (deepest, 24.0) << "deepest reduction " << deepest << " dB";
    std::printf ("%s: level %+.2f dB, deepest reduction %.2f dB\n", name.toRawUTF8(), levelChange, deepest);
}

// Every factory preset keeps the level and reduces moderately; one process for all seventy (each
// test process is a Wine start on Windows).
TEST (FactoryPresetSound, EveryPresetKeepsTheLevelAndReducesModerately)
{
    GuiTest::TemporaryFolders folders;
    installFactoryPresets();
    const auto folder = folders.root.getChildFile ("Documents/Brevind/Lumenite Comp/Preset/FactoryPreset_v1_5");
    for (int index = 0; index < numFactoryPresets; ++index)
        checkPresetSound (folder, nameAt ((size_t) index));
}
} // namespace FactoryPresetsTests
