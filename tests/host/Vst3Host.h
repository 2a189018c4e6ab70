#pragma once

// A host of the built VST3 of its own, with the VST3 interfaces themselves, as hosts with their own
// VST3 code have: the module loaded as a host loads it, one instance with its component and edit
// controller, and the host's window around the view (its plug frame and the run loop through
// which the plug-in's events reach the test's message loop). Linux only.

#include <juce_core/juce_core.h>

#if JUCE_LINUX

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace Vst3Host
{
namespace sb = Steinberg;
inline bool sameIid (const sb::TUID a, const sb::FUID& b) { return sb::FUnknownPrivate::iidEqual (a, b.toTUID()); }

// The host's side of the plug-in's initialisation: a name and nothing else.
class HostApplication : public sb::Vst::IHostApplication
{
public:
    sb::tresult PLUGIN_API getName (sb::Vst::String128 name) override
    {
        const juce::String text ("View size test host");
        for (int i = 0; i <= text.length(); ++i)
            name[i] = (sb::Vst::TChar) text[i];
        return sb::kResultOk;
    }

    sb::tresult PLUGIN_API createInstance (sb::TUID, sb::TUID, void** obj) override
    {
        *obj = nullptr;
        return sb::kResultFalse;
    }

    sb::tresult PLUGIN_API queryInterface (const sb::TUID targetIid, void** obj) override
    {
        if (sameIid (targetIid, sb::Vst::IHostApplication::iid) || sameIid (targetIid, sb::FUnknown::iid))
        {
            *obj = static_cast<sb::Vst::IHostApplication*> (this);
            return sb::kResultOk;
        }
        *obj = nullptr;
        return sb::kNoInterface;
    }

    // Lives on the test's stack, longer than every object it is given to.
    sb::uint32 PLUGIN_API addRef() override { return 1; }
    sb::uint32 PLUGIN_API release() override { return 1; }
};

// The built VST3 module, loaded as a host loads it.
class Module
{
public:
    Module()
    {
        const auto binaries = juce::File (LUMENITE_VST3_BUNDLE).getChildFile ("Contents/x86_64-linux");
        const auto found = binaries.findChildFiles (juce::File::findFiles, false, "*.so");
        if (found.isEmpty())
            return;
        handle = dlopen (found[0].getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;

        using Entry = bool (*) (void*);
        using GetFactory = sb::IPluginFactory* (*) ();
        auto entry = reinterpret_cast<Entry> (dlsym (handle, "ModuleEntry"));
        auto getFactory = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory"));
        exit = reinterpret_cast<Exit> (dlsym (handle, "ModuleExit"));
        if (entry == nullptr || getFactory == nullptr || exit == nullptr || !entry (handle))
            return;
        entered = true;
        factory = getFactory();
    }

    ~Module()
    {
        if (factory != nullptr)
            factory->release();
        if (entered)
            exit();
        // The library stays loaded: the other host tests load the same one through JUCE.
    }

    sb::IPluginFactory* factory = nullptr;

private:
    using Exit = bool (*)();
    void* handle = nullptr;
    Exit exit = nullptr;
    bool entered = false;
};

// One instance of the plug-in: its component and edit controller, connected to each other.
class Instance
{
public:
    Instance (sb::IPluginFactory& factory, HostApplication& host)
    {
        for (sb::int32 i = 0; i < factory.countClasses(); ++i)
        {
            sb::PClassInfo info;
            if (factory.getClassInfo (i, &info) == sb::kResultOk &&
                juce::String (info.category) == kVstAudioEffectClass)
            {
                factory.createInstance (info.cid, sb::Vst::IComponent::iid, (void**) &component);
                break;
            }
        }
        if (component == nullptr || component->initialize (&host) != sb::kResultOk)
            return;

        sb::TUID controllerId;
        if (component->getControllerClassId (controllerId) != sb::kResultOk)
            return;
        factory.createInstance (controllerId, sb::Vst::IEditController::iid, (void**) &controller);
        if (controller == nullptr || controller->initialize (&host) != sb::kResultOk)
            return;

        component->queryInterface (sb::Vst::IConnectionPoint::iid, (void**) &componentPoint);
        controller->queryInterface (sb::Vst::IConnectionPoint::iid, (void**) &controllerPoint);
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }
    }

    ~Instance()
    {
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
        for (auto* point : {componentPoint, controllerPoint})
            if (point != nullptr)
                point->release();
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    sb::Vst::IComponent* component = nullptr;
    sb::Vst::IEditController* controller = nullptr;

private:
    sb::Vst::IConnectionPoint* componentPoint = nullptr;
    sb::Vst::IConnectionPoint* controllerPoint = nullptr;
};

enum class Answer
{
    grants,         // sets the size at once (calls onSize from inside resizeView)
    ignores,        // keeps the size its window has
    grantsLate,     // sets it on the next turn of its event loop
    ownSize,        // answers every request with the size it wants (800 x 542)
    ownSizeAndShape // the same with a height short for the layout (800 x 500)
};

inline const char* answerName (Answer a)
{
    switch (a)
    {
        case Answer::grants:
            return "grants";
        case Answer::ignores:
            return "ignores";
        case Answer::grantsLate:
            return "grants late";
        case Answer::ownSize:
            return "answers 800 x 542";
        case Answer::ownSizeAndShape:
            return "answers 800 x 500";
    }
    return "";
}

// The host's window around the view: its plug frame, and the run loop through which the
// plug-in's events reach the test's message loop, as JUCE's own host does it.
class HostFrame : public sb::IPlugFrame, public sb::Linux::IRunLoop
{
public:
    HostFrame (Answer a, juce::Component& w)
        : answer (a)
        , window (w)
    {
    }

    ~HostFrame()
    {
        for (const auto& entry : handlers)
            juce::LinuxEventLoop::unregisterFdCallback (entry.first);
    }

    void hold (const sb::ViewRect& size)
    {
        held = size;
        window.setSize (size.getWidth(), size.getHeight());
    }

    sb::tresult PLUGIN_API resizeView (sb::IPlugView* view, sb::ViewRect* newSize) override
    {
        if (view == nullptr || newSize == nullptr)
            return sb::kInvalidArgument;
        requests.push_back (*newSize);
        switch (answer)
        {
            case Answer::grants:
                hold (*newSize);
                break;
            case Answer::ignores:
                return sb::kResultFalse;
            case Answer::grantsLate:
                pending = *newSize;
                return sb::kResultTrue;
            case Answer::ownSize:
                hold ({0, 0, 800, 542});
                break;
            case Answer::ownSizeAndShape:
                hold ({0, 0, 800, 500});
                break;
        }
        auto size = held;
        view->onSize (&size);
        return sb::kResultTrue;
    }

    // A turn of the host's event loop: a request granted late takes effect now.
    void grantPending (sb::IPlugView& view)
    {
        if (!pending)
            return;
        hold (*pending);
        pending.reset();
        auto size = held;
        view.onSize (&size);
    }

    sb::tresult PLUGIN_API registerEventHandler (sb::Linux::IEventHandler* handler,
                                                 sb::Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return sb::kInvalidArgument;
        auto& list = handlers[fd];
        if (list.empty())
            juce::LinuxEventLoop::registerFdCallback (fd,
                                                      [this] (int ready)
                                                      {
                                                          ++eventsOnFd[ready];
                                                          const auto now = handlers[ready];
                                                          for (auto* h : now)
                                                              h->onFDIsSet (ready);
                                                      });
        list.push_back (handler);
        return sb::kResultTrue;
    }

    sb::tresult PLUGIN_API unregisterEventHandler (sb::Linux::IEventHandler* handler) override
    {
        for (auto it = handlers.begin(); it != handlers.end();)
        {
            auto& list = it->second;
            list.erase (std::remove (list.begin(), list.end(), handler), list.end());
            if (list.empty())
            {
                juce::LinuxEventLoop::unregisterFdCallback (it->first);
                it = handlers.erase (it);
            }
            else
                ++it;
        }
        return sb::kResultTrue;
    }

    // The plug-in's timers run on its own events; it never asks for the host's.
    sb::tresult PLUGIN_API registerTimer (sb::Linux::ITimerHandler*, sb::Linux::TimerInterval) override
    {
        return sb::kNotImplemented;
    }
    sb::tresult PLUGIN_API unregisterTimer (sb::Linux::ITimerHandler*) override { return sb::kNotImplemented; }

    sb::tresult PLUGIN_API queryInterface (const sb::TUID targetIid, void** obj) override
    {
        if (sameIid (targetIid, sb::IPlugFrame::iid) || sameIid (targetIid, sb::FUnknown::iid))
        {
            *obj = static_cast<sb::IPlugFrame*> (this);
            return sb::kResultOk;
        }
        if (sameIid (targetIid, sb::Linux::IRunLoop::iid))
        {
            *obj = static_cast<sb::Linux::IRunLoop*> (this);
            return sb::kResultOk;
        }
        *obj = nullptr;
        return sb::kNoInterface;
    }
    sb::uint32 PLUGIN_API addRef() override { return 1; }
    sb::uint32 PLUGIN_API release() override { return 1; }

    // How often the plug-in's events arrived on each of its file descriptors.
    int eventsOn (int fd) const
    {
        const auto found = eventsOnFd.find (fd);
        return found != eventsOnFd.end() ? found->second : 0;
    }
    std::vector<int> registeredFds() const
    {
        std::vector<int> fds;
        for (const auto& entry : handlers)
            fds.push_back (entry.first);
        return fds;
    }

    const Answer answer;
    sb::ViewRect held;
    // Every size the plug-in asked for, in order.
    std::vector<sb::ViewRect> requests;

private:
    juce::Component& window;
    std::optional<sb::ViewRect> pending;
    std::map<int, std::vector<sb::Linux::IEventHandler*>> handlers;
    std::map<int, int> eventsOnFd;
};

inline juce::String text (const sb::ViewRect& r)
{
    return juce::String (r.getWidth()) + " x " + juce::String (r.getHeight());
}

} // namespace Vst3Host
#endif
