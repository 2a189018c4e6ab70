/*
 * Checks a web server for a newer release on a background thread and publishes the result for the
 * message thread. The message thread calls runStartAndPollStep repeatedly; it gathers the three
 * global flags, the window count and the published status into a StepState, and decideStep turns
 * that into actions. Starting leads through requestCheck and run to checkForNewVersion, which
 * tries the primary path and then the fallback path. fetchVersionInfo reads the body under a
 * DeadlineWatch, readUpdateDocument parses it, and publish stores the outcome. The destructor and
 * the watch both stop a blocked fetch through cancelActiveRequest, which reaches the stream
 * registered under streamLock.
 */
#include "UpdateChecker.h"

#include "ProductConstants.h"
#include "SafeTextReading.h"
#include "UserSettings.h"
#include "platform/Platform.h"

#include <array>
#include <cstring>
#include <limits>

#ifndef LUMENITE_UPDATE_SERVER
// The base address is used unless useLocalServerForTests has set an override.
#define LUMENITE_UPDATE_SERVER "https://updates.brevind.invalid"
#endif

// These flags are process-wide: the start is attempted at most once, polling ends at a final
// status, and available is set only when a newer version is found.
std::atomic<bool> updateStartPending{true};
std::atomic<bool> updatePolling{true};
std::atomic<bool> updateAvailable{false};

namespace UpdateCheck
{
namespace
{
constexpr int connectionTimeoutMs = 5000;
constexpr int maxRedirects = 5;
// However a server behaves, one fetch ends after this long: some network layers (WinINet under
// Wine, for one) keep waiting for a server that accepts and never answers, time-out or not.
constexpr int fetchDeadlineMs = 12000;

const char* const primaryPath = "/download/brevind_updater";
const char* const fallbackPath = "/download/brevind_updater_sub";

// The result, written by whichever thread ran the check and read by the message thread. The
// status is published after the texts are complete.
struct SharedResult
{
    // The lock guards the three texts, while status is atomic so it can be polled without taking
    // the lock.
    std::mutex lock;
    juce::String latestVersion, releaseNotes, downloadLink;
    std::atomic<int> status{noResult};
};

SharedResult& sharedResult()
{
    static SharedResult instance;
    return instance;
}

struct ServerOverride
{
    std::mutex lock;
    juce::String base;
};

ServerOverride& serverOverride()
{
    static ServerOverride instance;
    return instance;
}

// A member as text: strings and numbers as written, anything else (objects, arrays) as nothing.
juce::String memberText (const juce::var& object, const juce::String& name)
{
    const auto& value = object[juce::Identifier (name)];
    // A number 2 comes back as "2", whereas an object or array comes back empty.
    if (value.isString() || value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        return value.toString();
    return {};
}

// One dotted part read like a C integer: leading blanks, an optional sign, the digits up to the
// first other character (none gives 0), clamped to the 64-bit range instead of overflowing.
juce::int64 versionPart (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (p.getAndAdvance() == '-');

    constexpr auto limit = std::numeric_limits<juce::int64>::max();
    juce::int64 value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const auto digit = static_cast<juce::int64> (*p - '0');
        // Once the next step would pass the 64-bit maximum, the value stays at that maximum for
        // all later digits; " -12abc" reads as -12, and "" reads as 0.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return negative ? -value : value;
}

std::array<juce::int64, 3> versionParts (const juce::String& version)
{
    juce::StringArray parts;
    parts.addTokens (version, ".", {});
    std::array<juce::int64, 3> result{};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        result[(size_t) i] = versionPart (parts[i]);
    return result;
}

void publish (int status, const VersionRecord* record)
{
    auto& shared = sharedResult();
    if (record != nullptr)
    {
        std::lock_guard<std::mutex> guard (shared.lock);
        shared.latestVersion = record->version;
        // The notes are followed by a blank line, the link, two blank lines and the new-release
        // text.
        shared.releaseNotes = record->notes + "\n\n" + record->link + "\n\n\n" + record->newRelease;
        shared.downloadLink = record->link;
    }
    // The status is stored with release order after the texts are written and the lock is
    // released, so a reader that acquires a newer-version status also sees those texts.
    shared.status.store (status, std::memory_order_release);
}
} // namespace

std::optional<VersionRecord> readUpdateDocument (const void* data, size_t size)
{
    // Empty or oversized input is refused before any decoding is done.
    if (data == nullptr || size == 0 || size > maxDocumentBytes)
        return std::nullopt;

    juce::String text;
    juce::var parsed;
    if (!SafeText::textFromBytes (data, size, text) || SafeText::jsonUnsafeToParse (text) ||
        juce::JSON::parse (text, parsed).failed() || !parsed.isObject())
        return std::nullopt;

    const auto& key = ProductConstants::productKey;
    VersionRecord record{memberText (parsed, key),
                         memberText (parsed, key + "-Notes"),
                         memberText (parsed, key + "-win"),
                         memberText (parsed, "new-release")};
    // A missing version refuses the whole document, while a link that
    // Platform::isAcceptableWebLink refuses is only blanked.
    if (record.version.isEmpty())
        return std::nullopt;
    if (!Platform::isAcceptableWebLink (record.link))
        record.link = {};
    return record;
}

bool isNewerVersion (const VersionRecord& record, const juce::String& runningVersion)
{
    const auto running = versionParts (runningVersion);
    const auto fetched = versionParts (record.version);
    // Parts are compared left to right, so running "1.7.2" against fetched "1.10.0" stops at 7 <
    // 10 and reports newer.
    if (running[0] != fetched[0])
        return running[0] < fetched[0];
    if (running[1] != fetched[1])
        return running[1] < fetched[1];
    return running[2] < fetched[2];
}

int status() { return sharedResult().status.load (std::memory_order_acquire); }

Result result()
{
    auto& shared = sharedResult();
    Result copy;
    // The status is read before the texts; publish writes the texts first, so a final status
    // always comes with its texts.
    copy.status = shared.status.load (std::memory_order_acquire);
    std::lock_guard<std::mutex> guard (shared.lock);
    copy.latestVersion = shared.latestVersion;
    copy.releaseNotes = shared.releaseNotes;
    copy.downloadLink = shared.downloadLink;
    return copy;
}

StepActions decideStep (const StepState& state)
{
    StepActions actions;
    // With the option off, no action is requested, so none of the flags change.
    if (!state.optionOn)
        return actions;

    if (state.startPending)
    {
        // Tried once per process: with more windows than the editor's own, another editor of this
        // plug-in has been around, and the check is not started at all.
        actions.startThread = state.numWindows <= 1 && !state.threadRunning;
        actions.clearStartPending = true;
    }

    // Polling ends once a final status arrives, and it continues while the status is still
    // noResult.
    if (!state.available && state.polling)
    {
        if (state.status == newerVersion)
        {
            actions.setAvailable = true;
            actions.stopPolling = true;
        }
        else if (state.status == noConnection || state.status == upToDate)
            actions.stopPolling = true;
    }
    return actions;
}

void runStartAndPollStep (int numWindows)
{
    // The early return also means the checker is not even obtained while the option is off.
    const bool optionOn = UserOptions::get().Option_Update_Check_OnOff;
    if (!optionOn)
        return;

    auto checker = LatestVersionCheckerAndUpdater::getInstance();
    StepState state;
    state.optionOn = optionOn;
    state.startPending = updateStartPending.load();
    state.numWindows = numWindows;
    state.threadRunning = checker->isThreadRunning();
    state.status = status();
    state.available = updateAvailable.load();
    state.polling = updatePolling.load();

    const auto actions = decideStep (state);
    if (actions.startThread)
        checker->requestCheck();
    if (actions.clearStartPending)
        updateStartPending = false;
    if (actions.setAvailable)
        updateAvailable = true;
    if (actions.stopPolling)
        updatePolling = false;
}

bool useLocalServerForTests (const juce::String& base)
{
    const juce::String prefix ("http://127.0.0.1:");
    if (base.isNotEmpty())
    {
        const auto port = base.substring (prefix.length());
        if (!base.startsWith (prefix) || port.isEmpty() || port.length() > 5 || !port.containsOnly ("0123456789") ||
            port.getIntValue() < 1 || port.getIntValue() > 65535)
            return false;
    }
    auto& o = serverOverride();
    std::lock_guard<std::mutex> guard (o.lock);
    o.base = base;
    return true;
}

juce::String serverBase()
{
    auto& o = serverOverride();
    std::lock_guard<std::mutex> guard (o.lock);
    return o.base.isNotEmpty() ? o.base : juce::String (LUMENITE_UPDATE_SERVER);
}
} // namespace UpdateCheck

//==============================================================================
LatestVersionCheckerAndUpdater::LatestVersionCheckerAndUpdater()
    : juce::Thread ("VersionChecker")
{
}

LatestVersionCheckerAndUpdater::~LatestVersionCheckerAndUpdater()
{
    // Setting the exit flag first means a fetch that is just starting sees it, the cancel unblocks
    // one already connecting or reading, and only then does the destructor wait for the thread.
    signalThreadShouldExit();
    cancelActiveRequest();
    stopThread (6000);
}

// Every holder shares one checker, which lives while any pointer to it exists.
juce::SharedResourcePointer<LatestVersionCheckerAndUpdater> LatestVersionCheckerAndUpdater::getInstance() { return {}; }

void LatestVersionCheckerAndUpdater::requestCheck()
{
    // The start flag is cleared here as well, so a direct request also counts as the one attempt.
    updateStartPending = false;
    if (!isThreadRunning())
        startThread();
}

void LatestVersionCheckerAndUpdater::run() { checkForNewVersion(); }

void LatestVersionCheckerAndUpdater::checkForNewVersion()
{
    const auto base = UpdateCheck::serverBase();
    auto record = fetchVersionInfo (base + UpdateCheck::primaryPath);
    // The fallback path is tried only when the primary path gave no record and no exit has been
    // asked for.
    if (!record && !threadShouldExit())
        record = fetchVersionInfo (base + UpdateCheck::fallbackPath);
    // On exit nothing is published, so the status keeps its earlier value.
    if (threadShouldExit())
        return;

    if (!record)
        UpdateCheck::publish (UpdateCheck::noConnection, nullptr);
    else if (isNewerVersion (*record))
        UpdateCheck::publish (UpdateCheck::newerVersion, &*record);
    else
        UpdateCheck::publish (UpdateCheck::upToDate, nullptr);
}

bool LatestVersionCheckerAndUpdater::isNewerVersion (const UpdateCheck::VersionRecord& record)
{
    return UpdateCheck::isNewerVersion (record, ProductConstants::versionText);
}

void LatestVersionCheckerAndUpdater::cancelActiveRequest()
{
    std::lock_guard<std::mutex> guard (streamLock);
    if (activeStream != nullptr)
        activeStream->cancel();
}

// A short-lived watch over one fetch: when the fetch outlives the deadline, the request is
// cancelled, which makes the blocked connect or read return.
class LatestVersionCheckerAndUpdater::DeadlineWatch : private juce::Thread
{
public:
    explicit DeadlineWatch (LatestVersionCheckerAndUpdater& c)
        : juce::Thread ("VersionCheckDeadline")
        , checker (c)
    {
        startThread();
    }

    ~DeadlineWatch() override
    {
        finished.signal();
        stopThread (-1);
    }

    bool hasExpired() const { return expired.load(); }

private:
    void run() override
    {
        // A timed-out wait means the fetch is still running after the deadline, so it is flagged
        // and its stream is cancelled.
        if (!finished.wait (UpdateCheck::fetchDeadlineMs))
        {
            expired = true;
            checker.cancelActiveRequest();
        }
    }

    LatestVersionCheckerAndUpdater& checker;
    juce::WaitableEvent finished;
    std::atomic<bool> expired{false};
};

std::optional<UpdateCheck::VersionRecord> LatestVersionCheckerAndUpdater::fetchVersionInfo (const juce::String& address)
{
    // The false argument makes this a GET request; the connection timeout and redirect limit are
    // set before connecting.
    juce::WebInputStream stream (juce::URL (address), false);
    stream.withConnectionTimeout (UpdateCheck::connectionTimeoutMs)
        .withNumRedirectsToFollow (UpdateCheck::maxRedirects);

    struct Registration
    {
        Registration (LatestVersionCheckerAndUpdater& c, juce::WebInputStream& s)
            : checker (c)
        {
            std::lock_guard<std::mutex> guard (checker.streamLock);
            checker.activeStream = &s;
        }
        ~Registration()
        {
            std::lock_guard<std::mutex> guard (checker.streamLock);
            checker.activeStream = nullptr;
        }
        LatestVersionCheckerAndUpdater& checker;
    } registration (*this, stream);

    // Cancels the request when the deadline passes first; ends (and is joined) with this fetch.
    DeadlineWatch watch (*this);

    // Checked after registering: a destructor that ran before has set the flag, one that runs
    // after cancels the stream.
    if (threadShouldExit() || !stream.connect (nullptr) || stream.getStatusCode() != 200)
        return std::nullopt;

    juce::MemoryBlock body;
    char buffer[8192];
    while (!stream.isExhausted())
    {
        // The loop checks the exit flag and the deadline before each read, so a cancelled stream
        // is not read again.
        if (threadShouldExit() || watch.hasExpired())
            return std::nullopt;
        const auto read = stream.read (buffer, (int) sizeof (buffer));
        if (read < 0 || stream.isError())
            return std::nullopt;
        if (read == 0)
            break;
        body.append (buffer, (size_t) read);
        // The body is capped while it is read, so a server that never stops sending is cut off
        // after about one document's limit.
        if (body.getSize() > UpdateCheck::maxDocumentBytes)
            return std::nullopt;
    }
    return UpdateCheck::readUpdateDocument (body.getData(), body.getSize());
}
