/*
 * Unpacks the guide archive compiled into the plug-in (GuideData) into the product folder under
 * application data and opens one of the unpacked guides. Each entry is written to a ".part"
 * sibling, the old file is removed through the Environment's deleteFile, and the part is renamed
 * over it. An entry that fails does not stop the others. openUserGuide deletes both guides first,
 * then reinstalls them and opens one by language.
 */
#include "UserGuide.h"

#include "GuideData.h"
#include "core/ProductConstants.h"
#include "platform/Platform.h"

namespace
{
bool writeEntry (juce::ZipFile& zip, int index, const juce::File& file)
{
    // No stream for the entry means nothing is written and the entry counts as failed.
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
    if (in == nullptr)
        return false;

    juce::FileOutputStream out (file);
    // A FileOutputStream on an existing file appends, so rewinding and truncating keeps bytes left
    // in an earlier ".part" from surviving.
    if (!out.openedOk() || !out.setPosition (0) || out.truncate().failed())
        return false;
    const auto expected = zip.getEntry (index)->uncompressedSize;
    // Passing -1 copies until the stream ends; comparing the count with the entry's uncompressed
    // size catches a short write.
    const auto written = out.writeFromInputStream (*in, -1);
    out.flush();
    return written == expected && out.getStatus().wasOk();
}

// Replaces the target by the entry's bytes: written to a temporary sibling, then renamed over it.
bool unpackEntry (juce::ZipFile& zip, int index, const juce::File& folder, const UserGuide::Environment& environment)
{
    const auto* entry = zip.getEntry (index);
    if (entry == nullptr)
        return false;

    // The archive is our own, but a name climbing out of the folder is refused all the same.
    const auto name = entry->filename;
    if (name.isEmpty() || name.startsWithChar ('/') || name.contains ("..") || name.containsChar ('\\'))
        return false;

    const auto target = folder.getChildFile (name);
    // A trailing slash marks a directory entry, which only needs to exist.
    if (name.endsWithChar ('/'))
        return target.isDirectory() || target.createDirectory().wasOk();

    if (!target.getParentDirectory().createDirectory().wasOk())
        return false;

    const auto temporary = target.getSiblingFile (target.getFileName() + ".part");
    const bool replaced = writeEntry (zip, index, temporary) &&
                          (!Platform::exists (target) || environment.deleteFile (target)) &&
                          temporary.moveFileTo (target);
    if (!replaced)
        temporary.deleteFile();
    return replaced;
}

juce::File productFolder()
{
    return Platform::resolve (Platform::Folder::applicationData, ProductConstants::productFolderPath);
}

bool isOpenable (const juce::File& file) { return Platform::exists (file) && !file.isDirectory(); }
} // namespace

void installUserGuide() { installUserGuide (UserGuide::Environment{}); }

void installUserGuide (const UserGuide::Environment& environment)
{
    const auto folder = productFolder();
    // An empty File means no application-data folder could be resolved.
    if (folder == juce::File())
        return;
    if (!Platform::exists (folder) && !folder.createDirectory().wasOk())
        return;

    // The stream reads the embedded bytes in place without copying them (the last argument is
    // false).
    juce::MemoryInputStream archive (GuideData::Documentation_zip, (size_t) GuideData::Documentation_zipSize, false);
    juce::ZipFile zip (archive);
    // Each entry's result is ignored, so one failure leaves the remaining entries to be tried.
    for (int i = 0; i < zip.getNumEntries(); ++i)
        unpackEntry (zip, i, folder, environment);
}

void openUserGuide() { openUserGuide (UserGuide::Environment{}); }

void openUserGuide (const UserGuide::Environment& environment)
{
    const auto english = Platform::resolve (Platform::Folder::applicationData, ProductConstants::userGuidePath);
    const auto japanese =
        Platform::resolve (Platform::Folder::applicationData, ProductConstants::userGuidePathJapanese);
    // If either path cannot be resolved, nothing is deleted or opened.
    if (english == juce::File() || japanese == juce::File())
        return;

    if (Platform::exists (japanese))
        environment.deleteFile (japanese);

    // An English guide that stays (held open by a viewer) is opened as it is, in any language.
    if (Platform::exists (english))
        environment.deleteFile (english);
    // A guide still present after the delete attempt is held open, so it is opened as it stands
    // instead of being reinstalled.
    if (Platform::exists (english))
    {
        if (isOpenable (english))
            Platform::openDocument (english);
        return;
    }

    // Both guides are gone or absent here, so they are unpacked afresh before choosing.
    installUserGuide (environment);

    // Only "ja" selects Japanese; if the chosen file cannot be opened, the other language is
    // tried.
    const bool wantsJapanese = Platform::userLanguage() == "ja";
    const auto& chosen = wantsJapanese ? japanese : english;
    const auto& other = wantsJapanese ? english : japanese;
    if (isOpenable (chosen))
        Platform::openDocument (chosen);
    else if (isOpenable (other))
        Platform::openDocument (other);
}
