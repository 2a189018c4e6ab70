#pragma once

#include "support/Patience.h"

#include <juce_events/juce_events.h>

#include <functional>

// JUCE's own step of the message loop. The shipped build has no modal loops, so
// MessageManager::runDispatchLoopUntil does not exist; tests drive the loop through this step,
// which every platform's event code defines.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Runs the message loop on the calling (message) thread until `done` holds or `timeoutMs` has
// passed; returns `done()`.
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = testPatienceMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (!done() && juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    return done();
}

// Runs the message loop until no message is waiting: everything posted before the call (async
// updates and notifications, a timer tick already due) has run. Returns false only when messages
// kept coming for `timeoutMs`.
inline bool pumpPending (int timeoutMs = testPatienceMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::dispatchNextMessageOnSystemQueue (true))
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
    return true;
}
