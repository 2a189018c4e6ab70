// The update checker: version comparison, reading documents from a local server, the thread's
// lifetime and the editor's start-and-poll decision. Nothing here leaves 127.0.0.1.
#include "core/UpdateChecker.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include <chrono>
#include <optional>
#include <thread>

namespace
{
using UpdateCheck::VersionRecord;

const char* const primary = "/download/brevind_updater";
const char* const fallback = "/download/brevind_updater_sub";

std::string document (const std::string& version, const std::string& link = "https://example.com/get")
{
    return "{\"lumenite-comp1\": " + version + ", \"lumenite-comp1-Notes\": \"Faster meters\", " +
           "\"lumenite-comp1-win\": \"" + link + "\", \"new-release\": \"Thank you\"}";
}

bool waitFor (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::currentTimeMillis() + timeoutMs;
    while (!done() && juce::Time::currentTimeMillis() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    return done();
}

// True while some thread of this process carries the checker's name.
bool checkerThreadAlive()
{
#if JUCE_LINUX
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == "VersionChecker")
            return true;
#endif
    return false;
}

// Wine's WinINet neither times out nor cancels a request to a server that accepts and never
// answers (the thread only ends when stopThread gives up and kills it), so those cases need a real
// network layer: curl on Linux, WinINet on Windows.
bool silentServersCannotBeTested()
{
#if JUCE_WINDOWS
    const auto ntdll = GetModuleHandleW (L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress (ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

// Points the checker at a server for one test, and back at the built-in one afterwards.
struct ServerSeam
{
    explicit ServerSeam (const juce::String& base) { EXPECT_TRUE (UpdateCheck::useLocalServerForTests (base)); }
    ~ServerSeam() { UpdateCheck::useLocalServerForTests ({}); }
};

// Runs one check on the checker's thread and waits for it to end.
UpdateCheck::Result checkAgainst (const juce::String& base)
{
    ServerSeam seam (base);
    auto checker = LatestVersionCheckerAndUpdater::getInstance();
    checker->requestCheck();
    EXPECT_TRUE (waitFor ([&] { return !checker->isThreadRunning(); }, 2 * testPatienceMs));
    return UpdateCheck::result();
}
} // namespace

TEST (UpdateCheck, VersionsAgainstTheRunningOne)
{
    const struct
    {
        const char* fetched;
        bool newer;
    } cases[] = {
        {"1.8", true},
        {"2.0.0", true},
        {"1.10.0", true},
        {" 1.7.14abc", true},
        {"1.7.123456789012345678901234567890", true},
        {"1.7.13", false},
        {"1.7.13.9", false},
        {"1.7", false},
        {"", false},
        {"abc", false},
        {"1.7.-99999999999999999999999999", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (LatestVersionCheckerAndUpdater::isNewerVersion (VersionRecord{c.fetched, {}, {}, {}}), c.newer)
            << '"' << c.fetched << '"';
}

TEST (UpdateCheck, DocumentsFromTheServer)
{
    const std::string nested = std::string (10000, '[') + std::string (10000, ']');
    const std::string oversized = "{\"lumenite-comp1\": \"9.0\", \"pad\": \"" + std::string (70000, 'x') + "\"}";
    using A = LocalHttpServer::Answer;
    const struct
    {
        const char* name;
        A primaryAnswer, fallbackAnswer;
        int status;
        const char* version;
        const char* link;
    } cases[] = {
        {"newer", {200, document ("\"1.8.0\"")}, {404}, 1, "1.8.0", "https://example.com/get"},
        {"same version", {200, document ("\"1.7.13\"")}, {404}, 3, "", ""},
        {"empty version, fallback newer",
         {200, document ("\"\"")},
         {200, document ("\"2.0\"")},
         1,
         "2.0",
         "https://example.com/get"},
        {"primary 404, fallback up to date", {404}, {200, document ("\"1.7.13\"")}, 3, "", ""},
        {"a JSON array", {200, "[\"1.8\"]"}, {404}, 2, "", ""},
        {"version as a number", {200, document ("2")}, {404}, 1, "2", "https://example.com/get"},
        {"body over 64 KiB", {200, oversized}, {404}, 2, "", ""},
        {"http link", {200, document ("\"1.9\"", "http://example.com/get")}, {404}, 1, "1.9", ""},
        {"link with a quote", {200, document ("\"1.9\"", "https://example.com/a\\\"b")}, {404}, 1, "1.9", ""},
        {"nested 10,000 deep", {200, nested}, {200, nested}, 2, "", ""},
        {"not JSON", {200, "<html>hello</html>"}, {500}, 2, "", ""},
        {"malformed UTF-8 before a long number", {200, "[[\xfa 77777777777777777777777]"}, {404}, 2, "", ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LocalHttpServer server;
        ASSERT_TRUE (server.isListening());
        server.setAnswer (primary, c.primaryAnswer);
        server.setAnswer (fallback, c.fallbackAnswer);

        const auto r = checkAgainst (server.base());
        EXPECT_EQ (r.status, c.status);
        if (c.status == UpdateCheck::newerVersion)
        {
            EXPECT_EQ (r.latestVersion, c.version);
            EXPECT_EQ (r.downloadLink, c.link);
            EXPECT_EQ (r.releaseNotes, juce::String ("Faster meters\n\n") + c.link + "\n\n\nThank you");
        }
    }
}

TEST (UpdateCheck, ClosedPortsGiveNoConnection)
{
    const auto r = checkAgainst ("http://127.0.0.1:" + juce::String (LocalHttpServer::closedPort()));
    EXPECT_EQ (r.status, UpdateCheck::noConnection);
}

TEST (UpdateCheck, TheSeamTakesOnlyThisMachine)
{
    for (const auto* base : {"https://127.0.0.1:8080",
                             "http://localhost:8080",
                             "http://127.0.0.1",
                             "http://127.0.0.1:0",
                             "http://127.0.0.1:80/x",
                             "http://127.0.0.10:80",
                             "http://127.0.0.1:99999"})
        EXPECT_FALSE (UpdateCheck::useLocalServerForTests (base)) << base;
    EXPECT_TRUE (UpdateCheck::useLocalServerForTests ("http://127.0.0.1:8080"));
    EXPECT_TRUE (UpdateCheck::useLocalServerForTests (""));
    EXPECT_TRUE (UpdateCheck::serverBase().startsWith ("https://"));
}

TEST (UpdateCheck, AServerThatNeverAnswersEndsAsNoConnection)
{
    if (silentServersCannotBeTested())
        GTEST_SKIP() << "Wine's WinINet waits for a silent server whatever the time-out";
    LocalHttpServer server;
    server.setAnswer (primary, {200, "", LocalHttpServer::Delivery::never});
    const auto started = juce::Time::currentTimeMillis();
    const auto r = checkAgainst (server.base());
    EXPECT_EQ (r.status, UpdateCheck::noConnection);
    // The 5 s time-out, or the fetch's 12 s deadline where the network layer keeps waiting, with a
    // generous margin for a busy machine.
    EXPECT_LT (juce::Time::currentTimeMillis() - started, 30000);
}

TEST (UpdateCheck, TheLastHolderStopsAFetchInFlight)
{
    if (silentServersCannotBeTested())
        GTEST_SKIP() << "Wine's WinINet cannot cancel a request to a silent server";
    LocalHttpServer server;
    server.setAnswer (primary, {200, "", LocalHttpServer::Delivery::never});
    ServerSeam seam (server.base());

    std::optional<juce::SharedResourcePointer<LatestVersionCheckerAndUpdater>> holder;
    holder.emplace();
    auto& checker = **holder;
    ASSERT_EQ (holder->getReferenceCount(), 1);
    checker.requestCheck();
    ASSERT_TRUE (waitFor ([&] { return server.requestCount() == 1; }, testPatienceMs));
#if JUCE_LINUX
    EXPECT_TRUE (checkerThreadAlive());
#endif

    // A second request while the check runs starts nothing and does not wait for it: it returns
    // while the first check still waits for its answer (a client that gave up would have closed).
    checker.requestCheck();
    EXPECT_EQ (server.waitingClients(), 1) << "the second request waited for the first check";
    EXPECT_TRUE (checker.isThreadRunning());
    EXPECT_FALSE (updateStartPending.load());

    // The destructor stops the fetch instead of waiting for its 12 s deadline: the client lets go
    // of the connection, and the thread ends.
    const auto destroyStart = juce::Time::currentTimeMillis();
    holder.reset();
    EXPECT_LT (juce::Time::currentTimeMillis() - destroyStart, 12000);
    EXPECT_TRUE (waitFor ([&] { return server.waitingClients() == 0; }, testPatienceMs));
    // The system thread may outlive JUCE's bookkeeping by a moment.
    EXPECT_TRUE (waitFor ([] { return !checkerThreadAlive(); }, testPatienceMs));
    EXPECT_EQ (server.requestCount(), 1);
}

TEST (UpdateCheck, StartAndPollDecisions)
{
    using UpdateCheck::StepActions;
    using UpdateCheck::StepState;
    const struct
    {
        const char* name;
        StepState state;
        StepActions actions;
    } cases[] = {
        // option, pending, windows, running, status, available, polling
        {"option off", {false, true, 1, false, 1, false, true}, {false, false, false, false}},
        {"first paint, one window", {true, true, 1, false, 0, false, true}, {true, true, false, false}},
        {"two windows", {true, true, 2, false, 0, false, true}, {false, true, false, false}},
        {"thread already running", {true, true, 1, true, 0, false, true}, {false, true, false, false}},
        {"newer version", {true, false, 1, false, 1, false, true}, {false, false, true, true}},
        {"no connection", {true, false, 1, false, 2, false, true}, {false, false, false, true}},
        {"up to date", {true, false, 1, false, 3, false, true}, {false, false, false, true}},
        {"no result yet", {true, false, 1, true, 0, false, true}, {false, false, false, false}},
        {"polling over", {true, false, 1, false, 1, false, false}, {false, false, false, false}},
        {"already available", {true, false, 1, false, 1, true, true}, {false, false, false, false}},
    };
    for (const auto& c : cases)
    {
        const auto a = UpdateCheck::decideStep (c.state);
        EXPECT_EQ (a.startThread, c.actions.startThread) << c.name;
        EXPECT_EQ (a.clearStartPending, c.actions.clearStartPending) << c.name;
        EXPECT_EQ (a.setAvailable, c.actions.setAvailable) << c.name;
        EXPECT_EQ (a.stopPolling, c.actions.stopPolling) << c.name;
    }
}
