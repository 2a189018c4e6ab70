// Feeds arbitrary bytes to the settings reader as the settings file. Beyond not crashing, every
// value read must be usable: finite and inside the range the reader promises.
#include "FuzzerEntryPoints.h"
#include "core/PluginProcessor.h"
#include "core/UserSettings.h"
#include "platform/Platform.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
// One processor for the whole run, and the application-data folder pointed at a temporary
// folder that holds the settings file. Each input starts from the default values, so a finding
// replays alone.
struct Fixture
{
    Fixture()
    {
        const bool created =
            root.createDirectory().wasOk() && settingsFile.getParentDirectory().createDirectory().wasOk();
        if (!created)
        {
            std::fprintf (stderr, "SettingsFuzzer: cannot create %s\n", root.getFullPathName().toRawUTF8());
            std::abort();
        }
        auto appData = root;
        Platform::setOverrides ({[appData] (Platform::Folder) { return appData; }, nullptr});
    }

    ~Fixture()
    {
        Platform::setOverrides ({});
        root.deleteRecursively();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    KQ_Plugin_Template processor;
    const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("lumenite-fuzz-" + juce::Uuid().toString());
    const juce::File settingsFile = root.getChildFile ("Brevind/Lumenite Comp/Preference/Def_1_5.Lumenite_Setup");
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void check (bool ok, const char* what, double value)
{
    if (!ok)
    {
        std::fprintf (stderr, "SettingsFuzzer: %s = %.17g\n", what, value);
        std::abort();
    }
}

bool within (double v, double low, double high) { return std::isfinite (v) && v >= low && v <= high; }
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& f = fixture();
    auto& p = f.processor;

    {
        juce::FileOutputStream out (f.settingsFile);
        if (!out.openedOk() || !out.setPosition (0) || out.truncate().failed() || !out.write (data, size))
        {
            std::fprintf (stderr, "SettingsFuzzer: cannot write %s\n", f.settingsFile.getFullPathName().toRawUTF8());
            std::abort();
        }
    }

    UserOptions::set ({});
    p.savedUiScale = 1.1f;
    p.loadUserSettings();

    const auto o = UserOptions::get();
    check (std::isfinite (o.Graph_Color_Back), "Graph_Color_Back", o.Graph_Color_Back);
    check (std::isfinite (o.Graph_Color_GR), "Graph_Color_GR", o.Graph_Color_GR);
    check (within (o.Graph_Bri_Wave, 0.0, 2.0), "Graph_Bri_Wave", o.Graph_Bri_Wave);
    check (within (o.Graph_Bri_CompC, 0.0, 4.0), "Graph_Bri_CompC", o.Graph_Bri_CompC);
    check (within (o.Option_Slider_Weight, 0.4, 2.2), "Option_Slider_Weight", o.Option_Slider_Weight);
    check (within ((double) o.Option_Meter_Scale, -60.0, -10.0), "Option_Meter_Scale", (double) o.Option_Meter_Scale);
    check (o.Option_Change_Range >= 1 && o.Option_Change_Range <= 3, "Option_Change_Range", o.Option_Change_Range);
    check (within ((double) p.savedUiScale, 0.3, 5.0), "Option_Resize_Scale", (double) p.savedUiScale);
    return 0;
}
