// Writes the factory presets from the table FactoryPresets.table and packs them into the archive
// the plug-in embeds. Deterministic: the same table gives the same bytes. See README.md here.
//
// Usage: LumenitePresetGen <table> <archive.zip> [<folder for the loose preset files>]

#include "core/ParameterLayout.h"
#include "core/ProductConstants.h"
#include "core/presets/PresetFile.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <map>
#include <vector>

namespace
{
// The 70 names in archive order; the table must list exactly these, in this order.
const char* const presetNames[] = {"-Default-",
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

// The default preset's values in file order (32 parameters, then "reduction").
const double defaultValues[] = {0.0,
                                0.0,
                                0.0,
                                0.0,
                                0.0,
                                0.0,
                                0.5,
                                0.9677419066429138,
                                0.3827949464321136,
                                0.2495075166225433,
                                0.0,
                                0.3391735851764679,
                                0.0,
                                0.0,
                                0.0,
                                0.0,
                                0.5,
                                0.0,
                                0.25,
                                0.0,
                                0.0,
                                0.0,
                                0.0,
                                0.0,
                                0.0,
                                0.0,
                                0.0,
                                0.0,
                                1.0,
                                0.0,
                                1.0,
                                0.0,
                                0.0};

// Parameters that a factory preset must leave off.
const char* const alwaysOff[] = {"SC Listen", "Bypass", "EXT SideChain"};

// The plug-in's parameters in the processor's order (the 32 of the layout, then the host's
// meter), without its signal path or editor: all that a preset is written from.
class ParameterSet : public juce::AudioProcessor
{
public:
    // Members are initialised before the constructor body runs, so the apvts below has already
    // added the layout's parameters by now; the gain-reduction parameter therefore comes last,
    // matching the "reduction" value at the end of defaultValues and the count that checkDefaults
    // compares.
    ParameterSet() { addParameter (makeGainReductionParameter().release()); }

    const juce::String getName() const override { return ProductConstants::productName; }
    // These overrides are empty because the processor only holds parameters: no audio is
    // processed, no editor is opened and no state is saved through it.
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Owns the layout's parameters through this processor and finds them by ID for generate, so
    // the table's keys must be the layout's parameter IDs; with no undo manager, the values set
    // here keep no history.
    juce::AudioProcessorValueTreeState apvts{*this, nullptr, "Lumenite_Param", getParameterLayout()};
};

// Fixed time stamp of every entry, in local time so the DOS fields are the same everywhere.
juce::Time entryTime() { return juce::Time (2024, 0, 15, 12, 0, 0, 0, true); }

// Deflate level of each preset entry, the highest that ZipFile::Builder accepts; the folder entry
// is stored with 0 because it has no bytes.
constexpr int compressionLevel = 9;

// One parsed table line: the name before the first '|', the id=value pairs in written order, and
// the 1-based line number for error messages.
struct Row
{
    juce::String name;
    // A vector keeps order and duplicates, so an ID written twice is set twice and the later value
    // wins.
    std::vector<std::pair<juce::String, juce::String>> settings;
    int line = 0;
};

// Returns false so that functions returning bool can report and stop in one statement: return fail
// (...).
bool fail (const juce::String& message)
{
    std::fprintf (stderr, "LumenitePresetGen: %s\n", message.toRawUTF8());
    return false;
}

// Stops at the first malformed line and returns false with rows partly filled. For example "Bass
// DI | Threshold = -20;" gives the name "Bass DI" and one setting, because the empty piece after
// the trailing ';' is skipped.
bool readTable (const juce::File& file, std::vector<Row>& rows)
{
    juce::StringArray lines;
    // An empty table gives no rows, so generate then fails on the row count.
    lines.addLines (file.loadFileAsString());
    for (int i = 0; i < lines.size(); ++i)
    {
        const auto line = lines[i].trim();
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;
        if (!line.containsChar ('|'))
            return fail ("line " + juce::String (i + 1) + ": no '|' after the name");

        Row row;
        // i counts from zero over every line, comments and blank lines included, so i + 1 is the
        // line number that an editor shows.
        row.line = i + 1;
        // Only the first '|' splits; any later '|' stays inside the settings text.
        row.name = line.upToFirstOccurrenceOf ("|", false, false).trim();
        juce::StringArray items;
        // Splits on ';' only, so an item can hold spaces around its '='.
        items.addTokens (line.fromFirstOccurrenceOf ("|", false, false), ";", "");
        for (const auto& item : items)
        {
            if (item.trim().isEmpty())
                continue;
            if (!item.containsChar ('='))
                return fail ("line " + juce::String (row.line) + ": \"" + item.trim() + "\" has no '='");
            // Splits at the first '=' and trims both sides; an empty value such as "Threshold ="
            // is kept and left to normalisedValue to judge.
            row.settings.emplace_back (item.upToFirstOccurrenceOf ("=", false, false).trim(),
                                       item.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        rows.push_back (std::move (row));
    }
    return true;
}

// The normalised value of a table entry, or false with a message.
bool normalisedValue (juce::RangedAudioParameter& parameter,
                      const juce::String& text,
                      float& value,
                      juce::String& error)
{
    // Choices match the trimmed labels exactly and case-sensitively, and the index is then
    // normalised. Index 2 of 4 choices gives 2/3.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
    {
        for (int i = 0; i < choice->choices.size(); ++i)
            if (choice->choices[i].trim() == text)
            {
                value = choice->convertTo0to1 ((float) i);
                return true;
            }
        error = "unknown item \"" + text + "\"";
        return false;
    }
    // Only the exact words "On" and "Off" are accepted; "on" or "1" is an error.
    if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        if (text == "On" || text == "Off")
        {
            value = text == "On" ? 1.0f : 0.0f;
            return true;
        }
        error = "a switch is On or Off, not \"" + text + "\"";
        return false;
    }

    const auto trimmed = text.trim();
    // Only signs, digits and points may appear, so text such as "-24 dB" or "1e3" is rejected
    // before it is parsed.
    if (!trimmed.containsOnly ("-+.0123456789") || trimmed.isEmpty())
    {
        error = "\"" + text + "\" is not a number";
        return false;
    }
    const auto number = trimmed.getFloatValue();
    const auto& range = parameter.getNormalisableRange();
    // Numbers outside the parameter's plain range are errors, not clamped.
    if (number < range.start || number > range.end)
    {
        error =
            juce::String (number) + " lies outside " + juce::String (range.start) + " to " + juce::String (range.end);
        return false;
    }
    // Snaps to the range's step before normalising. With a linear range of 0 to 3 and a step of
    // 0.5, 1.3 snaps to 1.5 and is stored as 0.5.
    value = range.convertTo0to1 (range.snapToLegalValue (number));
    return true;
}

// Each value of the default preset must load as the parameter's default.
bool checkDefaults (juce::AudioProcessor& processor)
{
    // The count is checked first, so indexing defaultValues by parameter position stays in bounds.
    const auto& parameters = processor.getParameters();
    if ((size_t) parameters.size() != std::size (defaultValues))
        return fail ("the processor has " + juce::String (parameters.size()) + " parameters, the default preset " +
                     juce::String ((int) std::size (defaultValues)));
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = parameters[i];
        // The double is narrowed to float and goes through the parameter's own rounding on set, so
        // the check tests what a loaded preset would hold.
        parameter->setValueNotifyingHost ((float) defaultValues[i]);
        const auto loaded = parameter->getValue();
        // The default is restored before the comparison, so each parameter is back at its default
        // even when the check fails.
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        // This is exact float equality; the message prints 17 decimal places so that values
        // differing only in their low bits are shown apart.
        if (loaded != parameter->getDefaultValue())
            return fail ("parameter " + juce::String (i + 1) + ": the default preset's " +
                         juce::String (defaultValues[i], 17) + " loads as " + juce::String (loaded, 17) +
                         ", the default is " + juce::String (parameter->getDefaultValue(), 17));
    }
    return true;
}

// The default preset holds the values of the table above, exactly.
void useDefaultTable (juce::var& document)
{
    // Replaces the values of the document's "settings" object by position with defaultValues, so
    // the object's first 33 properties must be in file order. A missing or non-object "settings"
    // leaves the document unchanged.
    if (auto* settings = document["settings"].getDynamicObject())
        for (int i = 0; i < settings->getProperties().size() && i < (int) std::size (defaultValues); ++i)
            settings->setProperty (settings->getProperties().getName (i), defaultValues[i]);
}

void resetToDefaults (juce::AudioProcessor& processor)
{
    // Called before each row, so a preset differs from the defaults only in what its row sets;
    // without it, earlier rows' values would carry over.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

// The archive file is written only after every row has succeeded, so a failure leaves an existing
// archive as it was, while loose files written before the failure stay on disk.
bool generate (const juce::File& tableFile, const juce::File& archive, const juce::File& looseFolder)
{
    std::vector<Row> rows;
    if (!readTable (tableFile, rows))
        return false;
    // Only the count is checked here; the order is checked row by row in the loop.
    if (rows.size() != std::size (presetNames))
        return fail ("the table has " + juce::String ((int) rows.size()) + " rows, not " +
                     juce::String ((int) std::size (presetNames)));

    ParameterSet processor;
    resetToDefaults (processor);
    if (!checkDefaults (processor))
        return false;

    juce::ZipFile::Builder builder;
    // A zero-length entry whose name ends in "/" is the folder, added first so that it precedes
    // its files; the builder takes ownership of each stream it is given.
    builder.addEntry (
        new juce::MemoryInputStream (nullptr, 0, false), 0, ProductConstants::factoryPresetSetName + "/", entryTime());

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        // The names are UTF-8 bytes, so they are read as UTF-8 before being compared with the
        // table text.
        const auto name = juce::String (juce::CharPointer_UTF8 (presetNames[i]));
        if (row.name != name)
            return fail ("line " + juce::String (row.line) + ": expected the preset \"" + name + "\", found \"" +
                         row.name + "\"");
        // The default preset's values come only from defaultValues through useDefaultTable, so its
        // row must be empty.
        if (i == 0 && !row.settings.empty())
            return fail ("the default preset holds the defaults only");

        resetToDefaults (processor);
        for (const auto& [id, text] : row.settings)
        {
            auto* parameter = processor.apvts.getParameter (id);
            if (parameter == nullptr)
                return fail ("line " + juce::String (row.line) + ": unknown parameter \"" + id + "\"");
            float value = 0.0f;
            juce::String error;
            if (!normalisedValue (*parameter, text, value, error))
                return fail ("line " + juce::String (row.line) + ", " + id + ": " + error);
            // Each ID in alwaysOff may appear in a row only with a value that normalises to 0; for
            // a switch, "Off" passes and "On" fails.
            for (const auto* off : alwaysOff)
                if (id == off && value != 0.0f)
                    return fail ("line " + juce::String (row.line) + ": " + id + " stays off in factory presets");
            parameter->setValueNotifyingHost (value);
        }

        auto document = buildFactoryPresetDocument (processor, name);
        if (i == 0)
            useDefaultTable (document);
        // Same number style for every preset, so equal values always print the same way.
        const auto text = presetDocumentText (document, PresetNumberStyle::sixteenSignificant);
        const auto fileName = name + "." + ProductConstants::presetFileExtension;
        // getNumBytesAsUTF8 excludes the terminating null, so the file holds only the text.
        juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());

        // A default-constructed File means no folder was given, and only the archive is written.
        if (looseFolder != juce::File())
        {
            // replaceWithData overwrites any file already there.
            const juce::File loose (looseFolder.getFullPathName() + juce::File::getSeparatorString() + fileName);
            if (!loose.replaceWithData (bytes.getData(), bytes.getSize()))
                return fail ("cannot write " + loose.getFullPathName());
        }

        // The stream keeps its own copy, because bytes is destroyed at the end of this iteration
        // while the builder reads the streams only in writeToStream.
        builder.addEntry (new juce::MemoryInputStream (bytes, true),
                          compressionLevel,
                          ProductConstants::factoryPresetSetName + "/" + fileName,
                          entryTime());
    }

    // The zip is built in memory first, so a failed build never touches the archive file.
    juce::MemoryOutputStream zipped;
    if (!builder.writeToStream (zipped, nullptr))
        return fail ("cannot build the archive");
    if (!archive.replaceWithData (zipped.getData(), zipped.getDataSize()))
        return fail ("cannot write " + archive.getFullPathName());
    return true;
}
} // namespace

int main (int argc, char* argv[])
{
    // Exit codes: 2 for wrong usage, 1 for any failure in generate, 0 for success.
    if (argc < 3 || argc > 4)
    {
        std::fprintf (stderr, "Usage: LumenitePresetGen <table> <archive.zip> [<folder for the loose files>]\n");
        return 2;
    }

    bool ok = false;
    {
        // Keeps JUCE's GUI and message system alive while the processor and its parameter state
        // exist; leaving the block shuts them down before main returns.
        juce::ScopedJuceInitialiser_GUI juce;
        // Relative arguments resolve against the current directory, while absolute paths are used
        // as given.
        const auto cwd = juce::File::getCurrentWorkingDirectory();
        juce::File loose;
        if (argc == 4)
        {
            loose = cwd.getChildFile (argv[3]);
            // The result is not checked; a folder that cannot be created shows up later as a
            // "cannot write" failure from generate.
            loose.createDirectory();
        }
        ok = generate (cwd.getChildFile (argv[1]), cwd.getChildFile (argv[2]), loose);
    }
    return ok ? 0 : 1;
}
