// Linux answers through JUCE, which resolves the folders from HOME and the XDG settings.
#include "Platform.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Platform::detail
{
namespace
{
// Keeps every opener started until it has ended: asking a process whether it still runs reaps it
// once it has, so no zombie stays behind. Polled on the message thread, never waited for.
class OpenerProcesses : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    ~OpenerProcesses() override { clearSingletonInstance(); }

    void add (std::unique_ptr<juce::ChildProcess> process)
    {
        processes.push_back (std::move (process));
        startTimer (500);
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (OpenerProcesses)

private:
    void timerCallback() override
    {
        processes.erase (
            std::remove_if (processes.begin(), processes.end(), [] (const auto& p) { return !p->isRunning(); }),
            processes.end());
        if (processes.empty())
            stopTimer();
    }

    std::vector<std::unique_ptr<juce::ChildProcess>> processes;
};

JUCE_IMPLEMENT_SINGLETON (OpenerProcesses)
} // namespace

juce::File systemSpecialFolder (Folder folder)
{
    switch (folder)
    {
        case Folder::applicationData:
            return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
        case Folder::documents:
            return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
        case Folder::desktop:
            return juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    }
    return {};
}

bool systemExists (const juce::File& path) { return path.exists(); }

// From the locale variables themselves: asking the framework would give language names and set
// the whole host process's locale.
juce::String systemUserLanguage()
{
    return languageFromLocale (std::getenv ("LC_ALL"), std::getenv ("LC_MESSAGES"), std::getenv ("LANG"));
}

// xdg-open with the target as its one argument, started without a shell.
bool systemOpen (const juce::String& target)
{
    auto process = std::make_unique<juce::ChildProcess>();
    if (!process->start (juce::StringArray{"xdg-open", target}, 0))
        return false;
    OpenerProcesses::getInstance()->add (std::move (process));
    return true;
}
} // namespace Platform::detail
