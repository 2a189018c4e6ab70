#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

// The two built plug-ins the host tests load.
enum class PluginKind
{
    vst3,
    vst2
};

inline std::string pluginKindName (const ::testing::TestParamInfo<PluginKind>& info)
{
    return info.param == PluginKind::vst3 ? "VST3" : "VST2";
}

// Loads a built plug-in with JUCE's own hosting, as a host would. Owns the format object and
// the instance; the instance is declared last, so it is destroyed before its format.
class HostedPlugin
{
public:
    explicit HostedPlugin (PluginKind kind, double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::String path;
        if (kind == PluginKind::vst3)
        {
            format = std::make_unique<juce::VST3PluginFormat>();
            path = LUMENITE_VST3_BUNDLE;
        }
        else
        {
            format = std::make_unique<juce::VSTPluginFormat>();
            path = LUMENITE_VST2_LIBRARY;
        }

        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, path);
        if (found.isEmpty())
        {
            error = "no plug-in found in " + path;
            return;
        }
        description = *found[0];
        instance = format->createInstanceFromDescription (description, sampleRate, blockSize, error);
    }

    juce::AudioPluginInstance* get() const { return instance.get(); }
    juce::AudioPluginInstance* operator->() const { return instance.get(); }
    juce::AudioPluginInstance& operator*() const { return *instance; }
    explicit operator bool() const { return instance != nullptr; }

    juce::PluginDescription description;
    juce::String error;

private:
    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// The hosted plug-in's parameter with this display name, or nullptr.
inline juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}
