/*
 * Unpacks a ZIP archive held in memory into the factory set folder inside a preset folder. Each
 * entry is checked for a plain name, a size limit and a matching length, and then written through
 * AtomicFileWriter. The loop stops at the first entry that fails, so entriesDone counts only what
 * came before it. installFactoryPresets feeds the embedded archive into the resolved documents
 * folder, and ensureFactoryPresets runs that only while a marker preset file is missing.
 */
#include "FactoryPresets.h"

#include "core/AtomicFileWriter.h"
#include "core/ProductConstants.h"
#include "core/presets/PresetFile.h"
#include "platform/Platform.h"

#include "PresetData.h"

namespace
{
// A function, not a constant: the product constants live in another translation unit.
juce::String setFolderEntry() { return ProductConstants::factoryPresetSetName + "/"; }

// A plain file name: no folders, nothing a path could read as a place of its own.
bool isPlainFileName (const juce::String& name)
{
    // Rejecting separators and colons keeps a name from reaching outside the set folder. A leading
    // '~' and names longer than 255 characters are turned away too.
    return name.isNotEmpty() && name != "." && name != ".." && !name.containsAnyOf ("/\\:") &&
           !name.startsWithChar ('~') && name.length() <= 255;
}

// The largest file the installer unpacks (the presets are a few kilobytes each).
constexpr juce::int64 maxEntryBytes = 1024 * 1024;
} // namespace

const void* factoryPresetArchiveData() { return PresetData::FactoryPreset_v1_5_zip; }

size_t factoryPresetArchiveSize() { return (size_t) PresetData::FactoryPreset_v1_5_zipSize; }

FactoryInstallResult installFactoryPresetsFrom (const void* archive, size_t size, const juce::File& presetFolder)
{
    FactoryInstallResult result;
    // A null archive, a zero size or a default File returns entriesDone 0 and complete false.
    if (archive == nullptr || size == 0 || presetFolder == juce::File())
        return result;
    if (!presetFolder.isDirectory() && !presetFolder.createDirectory().wasOk())
        return result;

    // The stream reads the caller's bytes in place, with no copy, so the archive must outlive zip.
    // zip takes ownership of the stream and deletes it.
    juce::ZipFile zip (new juce::MemoryInputStream (archive, size, false), true);
    const juce::File setFolder (presetFolder.getFullPathName() + juce::File::getSeparatorString() +
                                ProductConstants::factoryPresetSetName);

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr)
            return result;

        const auto& name = entry->filename;
        // This is the directory entry of the set itself, for example "SetName/".
        if (name == setFolderEntry())
        {
            if (!setFolder.isDirectory() && !setFolder.createDirectory().wasOk())
                return result;
        }
        else
        {
            // For "SetName/A.preset" this gives "A.preset". A nested "SetName/sub/x" gives
            // "sub/x", which the plain-name test rejects.
            const auto fileName = name.fromFirstOccurrenceOf (setFolderEntry(), false, false);
            if (!name.startsWith (setFolderEntry()) || !isPlainFileName (fileName) || entry->uncompressedSize < 0 ||
                entry->uncompressedSize > maxEntryBytes || !setFolder.isDirectory())
                return result;

            std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
            if (in == nullptr)
                return result;
            juce::MemoryBlock data;
            // Reading at most one byte past the limit lets an entry that inflates beyond its
            // declared size show up as a size mismatch on the next line.
            in->readIntoMemoryBlock (data, (ssize_t) maxEntryBytes + 1);
            if ((juce::int64) data.getSize() != entry->uncompressedSize)
                return result;

            const juce::File target (setFolder.getFullPathName() + juce::File::getSeparatorString() + fileName);
            // The parent check repeats the name rules on the final path.
            if (target.getParentDirectory() != setFolder ||
                !AtomicFileWriter::write (target, data.getData(), data.getSize()))
                return result;
        }
        // The directory entry counts as handled too.
        ++result.entriesDone;
    }

    result.complete = true;
    return result;
}

void installFactoryPresets()
{
    const auto presetFolder =
        Platform::resolve (Platform::Folder::documents, ProductConstants::productFolderPath + "/Preset");
    if (presetFolder == juce::File())
        return;
    installFactoryPresetsFrom (factoryPresetArchiveData(), factoryPresetArchiveSize(), presetFolder);
}

void ensureFactoryPresets()
{
    // The marker is "Bass Amp" plus the preset extension inside the factory folder. An unresolved
    // folder gives a default File, and then nothing is installed.
    const auto marker = Platform::resolve (Platform::Folder::documents,
                                           ProductConstants::factoryPresetFolderPath + "/Bass Amp." +
                                               ProductConstants::presetFileExtension);
    if (marker != juce::File() && !marker.existsAsFile())
        installFactoryPresets();
}
