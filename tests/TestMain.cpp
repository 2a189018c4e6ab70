#include "core/UpdateChecker.h"
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

// Under Wine the server kills a process whose Unix side has not exited a second after its last
// thread ended, which a loaded machine can exceed: the runner (tools/wine-run.sh) names a file in
// LUMENITE_EXIT_STATUS_FILE, and the status written there is the one the program ended with.
static void recordExitStatus (int status)
{
    if (const char* path = std::getenv ("LUMENITE_EXIT_STATUS_FILE"))
    {
        if (FILE* file = std::fopen (path, "wb"))
        {
            std::fprintf (file, "%d\n", status);
            std::fclose (file);
        }
    }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    int status = 0;
    {
        // JUCE needs its message manager for the whole run; this thread is the message thread.
        juce::ScopedJuceInitialiser_GUI juce;
        // Editors painted by the tests never start the automatic update check, and a check started
        // any other way asks a port on this machine where nothing listens, never the network.
        updateStartPending = false;
        UpdateCheck::useLocalServerForTests ("http://127.0.0.1:1");
        status = RUN_ALL_TESTS();
    }
    std::fflush (stdout);
    recordExitStatus (status);
    return status;
}
