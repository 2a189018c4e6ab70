#include "core/UpdateChecker.h"
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// JUCE needs its message manager for the whole run; this thread is the message thread.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    // Editors painted by the tests never start the automatic update check, and a check started
    // any other way asks a port on this machine where nothing listens, never the network.
    updateStartPending = false;
    UpdateCheck::useLocalServerForTests ("http://127.0.0.1:1");
    return RUN_ALL_TESTS();
}
