/*
 * Saves and loads presets as JSON text. To write, buildDocument puts the normalised value of each
 * parameter that has a non-empty ID into a "settings" object. writeValue then turns that var tree
 * into indented CR LF text, formatting doubles with presetNumberText, and AtomicFileWriter puts
 * the text on disk; userPresetFileFor checks and builds user-folder names first. To read,
 * readSmallFile limits the size and converts the bytes to text, the text is screened and parsed,
 * and readPresetFile walks the processor's parameters. It skips excluded and locked ones and
 * applies clamped values with host notification.
 */
#include "PresetFile.h"

#include "core/AtomicFileWriter.h"
#include "core/ParameterLayout.h"
#include "core/SafeTextReading.h"
#include "platform/Platform.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
// A function, not a constant: the product constants live in another translation unit.
juce::String presetExtensionWithDot() { return "." + ProductConstants::presetFileExtension; }

// Names Windows reserves for devices, whatever follows the first dot.
bool isDeviceName (const juce::String& name)
{
    // Only the text before the first dot counts, with trailing blanks dropped and case ignored:
    // "com1.x" gives "COM1", which matches, while "COM0" and "COMX" fail the digit test.
    const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    if (stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")))
        return stem[3] >= '1' && stem[3] <= '9';
    return false;
}

//==============================================================================
// Writer

juce::String trimFraction (juce::String text)
{
    // "0.250000" -> "0.25", "1.000" -> "1.0"
    if (!text.containsChar ('.'))
        return text;
    // Runs only on text with a dot, so "100" keeps its zeros; "1.000" backs up to "1." and then
    // steps forward one place to keep "1.0".
    auto end = text.length();
    while (end > 0 && text[end - 1] == '0')
        --end;
    if (end > 0 && text[end - 1] == '.')
        ++end;
    return text.substring (0, end);
}

juce::String exponentText (double value, int mantissaDecimals)
{
    char buffer[64];
    // With 15 mantissa decimals, 3e-6 prints as "3.000000000000000e-06", which fits the 64-byte
    // buffer with room to spare.
    std::snprintf (buffer, sizeof (buffer), "%.*e", mantissaDecimals, value);
    const juce::String text (buffer);
    auto mantissa = text.upToFirstOccurrenceOf ("e", false, false);
    auto exponent = text.fromFirstOccurrenceOf ("e", false, false);

    // "3.000e-06" -> "3e-6", "1.5e+07" -> "1.5e7"
    if (mantissa.containsChar ('.'))
    {
        mantissa = mantissa.trimCharactersAtEnd ("0");
        if (mantissa.endsWithChar ('.'))
            mantissa = mantissa.dropLastCharacters (1);
    }
    const bool negative = exponent.startsWithChar ('-');
    // The sign is saved before trimming; an exponent that is all zeros ("e+00") becomes empty and
    // is restored below as "0".
    exponent = exponent.trimCharactersAtStart ("+-").trimCharactersAtStart ("0");
    if (exponent.isEmpty())
        exponent = "0";
    return mantissa + "e" + (negative ? "-" : "") + exponent;
}

juce::String fixedText (double value, int decimals)
{
    char buffer[400];
    // Decimals are clamped to 0..40; 400 bytes hold the 309 integer digits of the largest double
    // plus sign, point and 40 decimals.
    std::snprintf (buffer, sizeof (buffer), "%.*f", juce::jlimit (0, 40, decimals), value);
    return trimFraction (buffer);
}

void writeEscaped (juce::String& out, const juce::String& text)
{
    out << '"';
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        switch (c)
        {
            case '"':
                out << "\\\"";
                break;
            case '\\':
                out << "\\\\";
                break;
            case '\b':
                out << "\\b";
                break;
            case '\f':
                out << "\\f";
                break;
            case '\n':
                out << "\\n";
                break;
            case '\r':
                out << "\\r";
                break;
            case '\t':
                out << "\\t";
                break;
            default:
                if (c < 0x20)
                    out << "\\u" << juce::String::toHexString ((int) c).paddedLeft ('0', 4);
                else
                    out << juce::String::charToString (c);
                break;
        }
    }
    out << '"';
}

const char* const newLine = "\r\n";

// Two spaces per nesting level; the top-level value is at level 0.
juce::String indent (int level) { return juce::String::repeatedString ("  ", level); }

// Recursive; the type tests run in this order, integers go out as int64 text, doubles go through
// presetNumberText, and anything unmatched (void, undefined, methods, binary data) is written as
// null.
void writeValue (juce::String& out, const juce::var& value, int level, PresetNumberStyle style)
{
    if (value.isString())
        writeEscaped (out, value.toString());
    else if (value.isBool())
        out << ((bool) value ? "true" : "false");
    else if (value.isInt() || value.isInt64())
        out << juce::String ((juce::int64) value);
    else if (value.isDouble())
        out << presetNumberText ((double) value, style);
    else if (auto* array = value.getArray())
    {
        // An empty array or object is written inline, with no line break inside.
        if (array->isEmpty())
        {
            out << "[]";
            return;
        }
        out << "[" << newLine;
        for (int i = 0; i < array->size(); ++i)
        {
            out << indent (level + 1);
            writeValue (out, array->getReference (i), level + 1, style);
            // A comma follows every element but the last; the closing bracket goes at the parent's
            // indent with no line end after it.
            out << (i + 1 < array->size() ? "," : "") << newLine;
        }
        out << indent (level) << "]";
    }
    else if (auto* object = value.getDynamicObject())
    {
        const auto& properties = object->getProperties();
        if (properties.isEmpty())
        {
            out << "{}";
            return;
        }
        out << "{" << newLine;
        for (int i = 0; i < properties.size(); ++i)
        {
            out << indent (level + 1);
            // Keys are escaped like strings and written in the object's stored order, which for a
            // built document is the processor's parameter order.
            writeEscaped (out, properties.getName (i).toString());
            out << ": ";
            writeValue (out, properties.getValueAt (i), level + 1, style);
            out << (i + 1 < properties.size() ? "," : "") << newLine;
        }
        out << indent (level) << "}";
    }
    else
        out << "null";
}

juce::var buildDocument (juce::AudioProcessor& processor,
                         const juce::String& name,
                         const juce::String& versionKey,
                         const juce::String& versionValue)
{
    // Only parameters with a non-empty ID are stored; getValue is the normalised value, stored as
    // a double so the writer formats it with presetNumberText.
    auto* settings = new juce::DynamicObject();
    const juce::var settingsVar (settings);
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (withId->paramID.isNotEmpty())
                settings->setProperty (withId->paramID, (double) parameter->getValue());

    auto* root = new juce::DynamicObject();
    const juce::var rootVar (root);
    // The two texts are joined with no separator: a name "Soft" gives "Preset NameSoft".
    root->setProperty ("Info", "Preset Name" + name);
    root->setProperty (versionKey, versionValue);
    // Members are written in insertion order: Info, the version entry, then settings.
    root->setProperty ("settings", settingsVar);
    return rootVar;
}

//==============================================================================
// Reader

// The file's text, or nothing when it is not a regular file of acceptable size.
bool readSmallFile (const juce::File& file, juce::String& text)
{
    // The size is checked before opening, so an oversized file is never read.
    if (file == juce::File() || !isRegularFile (file) || file.getSize() > maxPresetFileBytes)
        return false;

    juce::FileInputStream in (file);
    if (!in.openedOk())
        return false;

    // Read at most one byte more than allowed, in case the file grew since its size was asked.
    juce::MemoryBlock data;
    // A file of exactly 1 MB passes; if it has grown to 1 MB plus one byte, the extra byte is read
    // and the file is refused rather than truncated.
    const auto read = in.readIntoMemoryBlock (data, (ssize_t) maxPresetFileBytes + 1);
    if ((juce::int64) read > maxPresetFileBytes || in.getStatus().failed())
        return false;

    return SafeText::textFromBytes (data.getData(), data.getSize(), text);
}

// A value of "settings" as a normalised value, or false when it is to be skipped.
bool normalisedValue (const juce::var& value, float& result)
{
    // Only scalar values go on; strings are handed to SafeText::number like numbers.
    if (value.isVoid() || value.isUndefined() || value.isArray() || value.getDynamicObject() != nullptr ||
        value.isObject() || value.isMethod() || value.isBinaryData())
        return false;

    const auto number = SafeText::number (value);
    if (!std::isfinite (number))
        return false;

    // Out-of-range numbers are clamped, not skipped: 1.7 becomes 1.0 and -0.2 becomes 0.0.
    result = (float) juce::jlimit (0.0, 1.0, number);
    return true;
}

// Flag k belongs to table entry k; a parameter is kept when any set flag names its ID.
bool isLocked (const PresetLoadLocks& locks, const juce::String& id)
{
    for (size_t k = 0; k < ProductConstants::noLoadKeyTable.size(); ++k)
        if (locks[k] && id == ProductConstants::noLoadKeyTable[k].parameterId)
            return true;
    return false;
}
} // namespace

//==============================================================================
bool isRegularFile (const juce::File& file)
{
    // The error_code overload reports failure instead of throwing; any error, such as a missing
    // path, counts as not a regular file.
    std::error_code error;
#if JUCE_WINDOWS
    // On Windows the path is built from wide characters so that non-ASCII names survive; elsewhere
    // it is built from UTF-8 text.
    const auto path = std::filesystem::path (file.getFullPathName().toWideCharPointer());
#else
    const auto path = std::filesystem::path (file.getFullPathName().toStdString());
#endif
    return file != juce::File() && std::filesystem::is_regular_file (path, error) && !error;
}

juce::File getPresetRoot()
{
    // The root is created when it resolves but is missing; a failed create is not reported, and
    // the path is returned anyway.
    const auto root = Platform::resolve (Platform::Folder::documents, ProductConstants::productFolderPath);
    if (root != juce::File() && !root.isDirectory())
        root.createDirectory();
    return root;
}

juce::File userPresetFolder()
{
    return Platform::resolve (Platform::Folder::documents, ProductConstants::userPresetFolderPath);
}

juce::File factoryPresetFolder()
{
    return Platform::resolve (Platform::Folder::documents, ProductConstants::factoryPresetFolderPath);
}

juce::String sanitisePresetName (const juce::String& typedName)
{
    // No replacement inserts a character that a later replacement looks for, so the order of the
    // calls does not change the result.
    return typedName.replace (juce::CharPointer_UTF8 ("\xc2\xa5"), "%")
        .replace ("/", "-")
        .replace (":", ";")
        .replace ("*", "#")
        .replace ("?", "!")
        .replace ("\"", "'")
        .replace ("<", "(")
        .replace (">", ")")
        .replace ("|", "-")
        .replace ("\\", "-");
}

juce::File userPresetFileFor (const juce::String& typedName)
{
    const auto name = sanitisePresetName (typedName);
    const auto folder = userPresetFolder();
    // The device-name test runs on the sanitised name, the one that becomes the file name.
    if (name.isEmpty() || folder == juce::File() || isDeviceName (name))
        return {};

    // Joined as text, never with getChildFile, which reads "~", "." and ".." as paths.
    const juce::File file (folder.getFullPathName() + juce::File::getSeparatorString() + name +
                           presetExtensionWithDot());
    // Rejects any joined path that juce::File reads differently, so an accepted file always lies
    // directly in the user folder under exactly the sanitised name plus the extension.
    if (file.getParentDirectory() != folder || file.getFileName() != name + presetExtensionWithDot())
        return {};
    return file;
}

juce::String presetNamePart (const juce::String& path)
{
    const auto separator = juce::File::getSeparatorChar();
    // lastIndexOfChar gives -1 when there is no separator, so the whole path is kept;
    // "/a/Soft.v2.LumenitePreset" gives "Soft.v2", and ".hidden" stays whole because its dot is at
    // index 0.
    const auto afterSeparator = path.substring (path.lastIndexOfChar (separator) + 1);
    const auto dot = afterSeparator.lastIndexOfChar ('.');
    return dot > 0 ? afterSeparator.substring (0, dot) : afterSeparator;
}

juce::var buildPresetDocument (juce::AudioProcessor& processor, const juce::String& name)
{
    return buildDocument (processor, name, ProductConstants::productName, "Version " + ProductConstants::versionText);
}

juce::var buildFactoryPresetDocument (juce::AudioProcessor& processor, const juce::String& name)
{
    // The version entry is fixed whatever version is running; only its key differs from the user
    // preset's.
    return buildDocument (processor, name, ProductConstants::productName + "15", "Version 1.5.0");
}

juce::String presetNumberText (double value, PresetNumberStyle style)
{
    if (!std::isfinite (value))
        return "null";

    const auto magnitude = std::abs (value);
    // Zero is excluded here and falls through to the whole-number case as "0.0"; 3e-6 becomes
    // "3e-6" and 2.5e7 becomes "2.5e7".
    if (magnitude >= 1.0e6 || (magnitude <= 1.0e-5 && magnitude > 0.0))
        return exponentText (value, 15);

    // Whole numbers print with one decimal: 64 gives "64.0".
    if (value == std::floor (value))
        return fixedText (value, 1);

    // 0.25 prints as "0.250000000000000", which is trimmed to "0.25".
    if (style == PresetNumberStyle::fifteenDecimals)
        return fixedText (value, 15);

    // Sixteen significant digits: as many decimals as the digits left after the integer part.
    const auto leading = (int) std::floor (std::log10 (magnitude));
    return fixedText (value, 15 - leading);
}

juce::String presetDocumentText (const juce::var& document, PresetNumberStyle style)
{
    juce::String out;
    // Reserves room once up front, so that typical presets need few reallocations while the text
    // is appended.
    out.preallocateBytes (4096);
    writeValue (out, document, 0, style);
    return out;
}

bool writePresetFile (const juce::File& target, const juce::var& document, PresetNumberStyle style)
{
    return AtomicFileWriter::writeText (target, presetDocumentText (document, style));
}

juce::File savePresetByName (juce::AudioProcessor& processor, const juce::String& typedName)
{
    const auto file = userPresetFileFor (typedName);
    // createDirectory also makes missing parent folders; if it fails, nothing is written.
    if (file == juce::File() || !file.getParentDirectory().createDirectory().wasOk())
        return {};

    // The Info name is the sanitised one, so it matches the file's name part.
    const auto document = buildPresetDocument (processor, sanitisePresetName (typedName));
    return writePresetFile (file, document) ? file : juce::File();
}

juce::File exportTargetFor (const juce::File& chosen)
{
    if (chosen == juce::File())
        return {};

    // The test ignores case: "Soft.lumenitepreset" is kept as it is, while "Soft" gains the
    // extension.
    return chosen.getFileName().endsWithIgnoreCase (presetExtensionWithDot())
               ? chosen
               : juce::File (chosen.getFullPathName() + presetExtensionWithDot());
}

juce::File exportPresetTo (juce::AudioProcessor& processor, const juce::File& chosen)
{
    const auto target = exportTargetFor (chosen);
    if (target == juce::File())
        return {};

    // The name stored in Info comes from the final target path, extension removed.
    const auto document = buildPresetDocument (processor, presetNamePart (target.getFullPathName()));
    return writePresetFile (target, document) ? target : juce::File();
}

PresetReadResult readPresetFile (juce::AudioProcessor& processor, const juce::File& file, const PresetLoadLocks& locks)
{
    juce::String text;
    if (!readSmallFile (file, text) || SafeText::jsonUnsafeToParse (text))
        return {};

    juce::var parsed;
    if (juce::JSON::parse (text, parsed).failed())
        return {};

    // An array or a scalar at the top level leaves the processor unchanged.
    auto* root = parsed.isArray() ? nullptr : parsed.getDynamicObject();
    if (root == nullptr)
        return {};

    const auto settingsVar = root->getProperty ("settings");
    auto* settings = settingsVar.isArray() ? nullptr : settingsVar.getDynamicObject();
    if (settings == nullptr)
        return {};

    // The loop runs over the processor's parameters, not over the file's keys: unknown keys in the
    // file are ignored, and parameters missing from the file keep their values.
    for (auto* parameter : processor.getParameters())
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        if (withId == nullptr || withId->paramID.isEmpty())
            continue;

        const auto& id = withId->paramID;
        // The listen switch is never taken from a file, and the host meter is read-only.
        if (id == ParamIds::scListen || id == ParamIds::reduction || isLocked (locks, id))
            continue;

        if (!settings->hasProperty (id))
            continue;

        float value = 0.0f;
        // A value that fails the check leaves the parameter as it is; the others notify the host
        // of the change.
        if (normalisedValue (settings->getProperty (id), value))
            parameter->setValueNotifyingHost (value);
    }

    PresetReadResult result;
    // Reported as loaded once the document is accepted, even when no parameter changed, for
    // example with an empty "settings" object.
    result.loaded = true;
    result.patchName = presetNamePart (file.getFullPathName());
    result.folderName = file.getParentDirectory().getFileName();
    return result;
}
