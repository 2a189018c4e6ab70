#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's contents in one step: the bytes go to a hidden temporary file beside the
// target, the stream's status is checked, and only then is the temporary file renamed over the
// target. A failure at any point leaves the target as it was and removes the temporary file.
// The temporary name never ends in the target's extension, so folder listings filtered by
// extension never show a half-written file.
namespace AtomicFileWriter
{
// The temporary sibling used for a target (a fresh random name on every call).
juce::File temporarySiblingFor (const juce::File& target);

// True only when the rename succeeded and the target is then a regular file.
bool write (const juce::File& target, const void* data, size_t size);

// The text as UTF-8, without a byte-order mark.
bool writeText (const juce::File& target, const juce::String& text);
} // namespace AtomicFileWriter
