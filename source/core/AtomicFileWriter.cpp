#include "AtomicFileWriter.h"

namespace AtomicFileWriter
{
juce::File temporarySiblingFor (const juce::File& target)
{
    // ".<name>.<random>.partial": hidden on Linux, and its extension is never the target's.
    const auto random = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    return target.getSiblingFile ("." + target.getFileName() + "." + random + ".partial");
}

bool write (const juce::File& target, const void* data, size_t size)
{
    if (target == juce::File() || target.isDirectory() || !target.getParentDirectory().isDirectory())
        return false;

    const auto temporary = temporarySiblingFor (target);
    if (temporary.exists())
        return false;

    bool written = false;
    {
        juce::FileOutputStream out (temporary);
        if (out.openedOk())
        {
            written = (size == 0 || out.write (data, size));
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }

    // An existing target is replaced in one rename (ReplaceFile on Windows); the temporary file
    // is gone afterwards either way.
    const bool replaced = written && temporary.replaceFileIn (target);
    if (!replaced)
        temporary.deleteFile();

    return replaced && target.existsAsFile();
}

bool writeText (const juce::File& target, const juce::String& text)
{
    return write (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace AtomicFileWriter
