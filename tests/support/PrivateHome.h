#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

#if JUCE_LINUX
// HOME and the XDG folders inside the build tree for the test's lifetime, so the plug-in never
// reads or writes the user's settings.
class PrivateHome
{
public:
    PrivateHome()
        : root (
              juce::File (LUMENITE_BINARY_DIR).getChildFile ("editor-host-home").getChildFile (juce::Uuid().toString()))
    {
        root.createDirectory();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
        {
            const char* old = std::getenv (name);
            saved.add ({name, old != nullptr ? juce::String (old) : juce::String(), old != nullptr});
        }
        setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", root.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", root.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CACHE_HOME", root.getChildFile (".cache").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DOCUMENTS_DIR", root.getChildFile ("Documents").getFullPathName().toRawUTF8(), 1);

        writeSettings ({});
    }

    ~PrivateHome()
    {
        for (const auto& v : saved)
        {
            if (v.present)
                setenv (v.name, v.value.toRawUTF8(), 1);
            else
                unsetenv (v.name);
        }
        root.deleteRecursively();
    }

    juce::File settingsFile() const
    {
        return root.getChildFile (".config/Brevind/Lumenite Comp/Preference/Def_1_5.Lumenite_Setup");
    }

    // The scale the settings file keeps, or 0 while it has none.
    float savedScale() const
    {
        const auto settings = juce::JSON::parse (settingsFile().loadFileAsString());
        return settings.hasProperty ("Option_Resize_Scale") ? (float) (double) settings["Option_Resize_Scale"] : 0.0f;
    }

    // The settings file with these further members ("\"name\": value" pairs joined by commas).
    // The update check stays off, so an editor that opens never asks the network.
    void writeSettings (const juce::String& members) const
    {
        settingsFile().getParentDirectory().createDirectory();
        settingsFile().replaceWithText ("{\"Option_Update_Check_OnOff\": false" +
                                        (members.isEmpty() ? juce::String() : ", " + members) + "}");
    }

    juce::File root;

private:
    struct Saved
    {
        const char* name;
        juce::String value;
        bool present;
    };
    juce::Array<Saved> saved;
};
#endif
