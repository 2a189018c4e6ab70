#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The user guides (English and Japanese PDF) travel inside the plug-in as one archive. Opening
// the guide refreshes the unpacked copy under the user's application-data folder and opens the
// language that matches the user's. Both run on the message thread and report nothing; without an
// application-data folder they do nothing.
namespace UserGuide
{
// What the installer and opener do to files that the tests need to control: a guide held open
// by a viewer cannot be deleted on Windows.
struct Environment
{
    std::function<bool (const juce::File&)> deleteFile = [] (const juce::File& f) { return f.deleteFile(); };
};
} // namespace UserGuide

// Unpacks the archive into the product folder, each entry on its own (a file that cannot be
// replaced leaves the others unaffected); creates the folder when missing.
void installUserGuide();
void installUserGuide (const UserGuide::Environment& environment);

// Deletes both unpacked guides and unpacks them afresh, then opens the guide in the user's
// language ("ja": Japanese, anything else: English), or the other one when that is all there is.
// An English guide that cannot be deleted (open in a viewer) is opened as it is.
void openUserGuide();
void openUserGuide (const UserGuide::Environment& environment);
