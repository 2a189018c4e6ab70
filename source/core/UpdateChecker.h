#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>

// Asks the maker's download server whether a newer version exists, on a thread of its own (with a
// short-lived watch per fetch that cancels a request outliving its deadline). One
// checker is shared by every processor of the process (a SharedResourcePointer member of
// each); when the last processor goes, the checker stops its thread before the library can be
// unloaded. The result outlives the checker, so a later processor does not check again.

// Process-wide state of the check.
extern std::atomic<bool> updateStartPending; // the automatic check has not been tried yet
extern std::atomic<bool> updatePolling;      // the editor still polls the status
extern std::atomic<bool> updateAvailable;    // a newer version was found (the update badge)

namespace UpdateCheck
{
enum Status
{
    noResult = 0,
    newerVersion = 1,
    noConnection = 2,
    upToDate = 3
};

// What the options panel shows: the status and, for a newer version, its texts.
struct Result
{
    int status = noResult;
    juce::String latestVersion;
    juce::String releaseNotes;
    juce::String downloadLink;
};

// One fetched document: the version, the release notes, the download link and a closing text.
struct VersionRecord
{
    juce::String version;
    juce::String notes;
    juce::String link;
    juce::String newRelease;
};

// A body longer than this is no update document.
constexpr size_t maxDocumentBytes = 64 * 1024;

// Reads an update document (outside input): a JSON object whose member named by the product key
// holds a non-empty version; members are read as text. Nothing for anything else. A download
// link that is not an acceptable https:// link is dropped (the record keeps the version).
std::optional<VersionRecord> readUpdateDocument (const void* data, size_t size);

// True when the record's version is newer than the running one. Only the first three dotted
// parts count; each is read like a C integer (blanks, sign, digits), clamped to 64 bits.
bool isNewerVersion (const VersionRecord& record, const juce::String& runningVersion);

// The current status (acquire: the texts of status 1 are complete once it is seen).
int status();
// A copy of the status and the texts, for the message thread.
Result result();

// The editor's start-and-poll step, as a decision on the current state.
struct StepState
{
    bool optionOn = true;
    bool startPending = true;
    int numWindows = 1; // top-level windows of this plug-in in the process
    bool threadRunning = false;
    int status = noResult;
    bool available = false;
    bool polling = true;
};

struct StepActions
{
    bool startThread = false;
    bool clearStartPending = false;
    bool setAvailable = false;
    bool stopPolling = false;
};

StepActions decideStep (const StepState& state);

// Runs the step for an editor's paint: reads the option, applies the actions. numWindows: the
// top-level windows of this plug-in in the process, as the editor counts them.
void runStartAndPollStep (int numWindows);

// Points the checker at a server on this machine: accepts only "http://127.0.0.1:<port>", or ""
// to go back to the built-in server. For tests only.
bool useLocalServerForTests (const juce::String& base);

// The server the checker asks (the built-in one unless a test points it elsewhere).
juce::String serverBase();
} // namespace UpdateCheck

class LatestVersionCheckerAndUpdater : public juce::Thread
{
public:
    LatestVersionCheckerAndUpdater();
    ~LatestVersionCheckerAndUpdater() override;

    // The shared checker; it lives as long as some holder does (every processor holds one).
    static juce::SharedResourcePointer<LatestVersionCheckerAndUpdater> getInstance();

    // Starts a check on the checker's thread unless one is running; clears updateStartPending.
    // Never blocks.
    void requestCheck();

    // One complete check: the primary document, else the fallback; publishes the result.
    void checkForNewVersion();

    // Fetches and reads one document; nothing on any failure (or when the thread is asked to end).
    std::optional<UpdateCheck::VersionRecord> fetchVersionInfo (const juce::String& address);

    static bool isNewerVersion (const UpdateCheck::VersionRecord& record);

    void run() override;

private:
    class DeadlineWatch;
    void cancelActiveRequest();

    // The request in flight, so that the destructor and the deadline can cancel it.
    std::mutex streamLock;
    juce::WebInputStream* activeStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LatestVersionCheckerAndUpdater)
};
