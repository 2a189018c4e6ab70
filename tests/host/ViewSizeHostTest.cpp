// Drives the built VST3's view through the VST3 interfaces themselves, as hosts with their own
// VST3 code do: the host reads the view's size before attaching it and makes its window that
// size, attaches the view, then sets the size its window holds with onSize; it answers the view's
// resize requests in its own way (grants them, ignores them, grants them on a later turn of its
// event loop, or answers with a size of its own). Whatever it does, the size its window holds is
// the size the editor lays out for, and the settings file keeps the scale that is drawn.
// Linux only: the view is embedded in an X11 window of the test.
#include "support/GuiTestSupport.h"
#include "support/PrivateHome.h"

#include <gtest/gtest.h>

#if JUCE_LINUX

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <dlfcn.h>

#include <map>
#include <optional>
#include <vector>

namespace ViewSizeHostTests
{
namespace
{
namespace sb = Steinberg;

bool sameIid (const sb::TUID a, const sb::FUID& b) { return sb::FUnknownPrivate::iidEqual (a, b.toTUID()); }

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

const char* answerName (Answer a)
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

    const Answer answer;
    sb::ViewRect held;

private:
    juce::Component& window;
    std::optional<sb::ViewRect> pending;
    std::map<int, std::vector<sb::Linux::IEventHandler*>> handlers;
};

juce::String text (const sb::ViewRect& r) { return juce::String (r.getWidth()) + " x " + juce::String (r.getHeight()); }

// The scale the settings file keeps, or 0 while it has none.
float savedScale (const PrivateHome& home)
{
    const auto settings = juce::JSON::parse (home.settingsFile().loadFileAsString());
    return settings.hasProperty ("Option_Resize_Scale") ? (float) (double) settings["Option_Resize_Scale"] : 0.0f;
}
} // namespace

// Openings on the two test displays (tools/with-display.sh: 1920 x 1080 by default, 1600 x 1000
// with LUMENITE_XVFB_SCREEN=1600x1000x24), with saved scales below, inside and above the display's
// limits, under each host answer. A saved scale outside the limits is brought inside them before
// the host first reads the view's size, so even a host that ignores every request holds a size
// inside the limits.
TEST (ViewSizeHost, TheHostsSizeIsTheSizeTheEditorLaysOutFor)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs an X display (tools/with-display.sh)";

    struct Opening
    {
        int displayWidth, displayHeight;
        float saved;
        int width, height; // the size the host first reads, inside the display's limits
    };
    const Opening openings[] = {
        // Full HD: 345 x 237 to 1344 x 940, and the window never below 400 x 300.
        {1920, 1080, 0.35f, 442, 300}, // the window's own minimum of 400 x 300 decides
        {1920, 1080, 0.8f, 696, 472},
        {1920, 1080, 1.7f, 1344, 911},
        // Notebook: 720 x 300 to 1200 x 860. The case seen in a host: saved 0.8 opened 696 wide.
        {1600, 1000, 0.8f, 720, 488},
        {1600, 1000, 1.0f, 870, 590},
        {1600, 1000, 1.5f, 1200, 814}, // the aspect ratio rounds the height up; the layout is 813 high
    };

    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    int ran = 0;

    PrivateHome home;
    Module module;
    ASSERT_NE (module.factory, nullptr) << "the VST3 module did not load";
    HostApplication host;

    for (const auto& opening : openings)
    {
        if (opening.displayWidth != area.getWidth() || opening.displayHeight != area.getHeight())
            continue;

        for (auto answer :
             {Answer::grants, Answer::ignores, Answer::grantsLate, Answer::ownSize, Answer::ownSizeAndShape})
        {
            SCOPED_TRACE (juce::String (opening.displayWidth) + " x " + juce::String (opening.displayHeight) +
                          ", saved " + juce::String (opening.saved) + ", host " + answerName (answer));
            ++ran;
            home.writeSettings ("\"Option_Resize_Scale\": " + juce::String (opening.saved));

            Instance instance (*module.factory, host);
            ASSERT_NE (instance.controller, nullptr);
            auto* view = instance.controller->createView (sb::Vst::ViewType::kEditor);
            ASSERT_NE (view, nullptr);

            juce::Component window;
            HostFrame frame (answer, window);
            view->setFrame (&frame);

            // The host reads the size first and makes its window that size.
            sb::ViewRect first;
            ASSERT_EQ (view->getSize (&first), sb::kResultOk);
            EXPECT_EQ (text (first), text ({0, 0, opening.width, opening.height}));
            frame.hold (first);
            window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            window.setVisible (true);
            ASSERT_NE (window.getPeer(), nullptr);

            ASSERT_EQ (view->attached (window.getPeer()->getNativeHandle(), sb::kPlatformTypeX11EmbedWindowID),
                       sb::kResultOk);
            auto held = frame.held;
            view->onSize (&held);

            const sb::ViewRect expected = answer == Answer::ownSize           ? sb::ViewRect{0, 0, 800, 542}
                                          : answer == Answer::ownSizeAndShape ? sb::ViewRect{0, 0, 800, 500}
                                                                              : first;

            // Until the editor has painted the scale it draws at: its layout fills the host's
            // window, along the whole width, or the whole height when that is short for the width.
            float scale = 0.0f;
            sb::ViewRect viewSize;
            const bool settled = GuiTest::pumpUntil (
                [&]
                {
                    frame.grantPending (*view);
                    scale = savedScale (home);
                    view->getSize (&viewSize);
                    const int w = (int) (scale * 870.0f), h = (int) (590.0f * scale);
                    const auto& size = frame.held;
                    return viewSize.getWidth() == size.getWidth() && viewSize.getHeight() == size.getHeight() &&
                           w <= size.getWidth() && h <= size.getHeight() &&
                           (w == size.getWidth() || h == size.getHeight());
                });
            EXPECT_TRUE (settled) << "host holds " << text (frame.held) << ", view " << text (viewSize)
                                  << ", saved scale " << scale;
            EXPECT_EQ (text (frame.held), text (expected));

            view->removed();
            view->setFrame (nullptr);
            view->release();
            window.removeFromDesktop();
        }
    }

    if (ran == 0)
        GTEST_SKIP() << "no openings for a " << area.getWidth() << " x " << area.getHeight() << " display";
}
} // namespace ViewSizeHostTests
#endif
