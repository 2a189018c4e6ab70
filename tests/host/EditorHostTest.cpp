// Opens the built plug-ins' editors in a desktop window as a host does, resizes and closes
// them, three times, while an audio thread processes. Linux: needs an X display (tools/test.sh
// gives a private one); the plug-in's folders point inside the build tree through HOME and XDG.
#include "support/GuiTestSupport.h"
#include "support/HostedPlugin.h"
#include "support/PrivateHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#if JUCE_LINUX

namespace
{
// The host's window around a plug-in editor.
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& e)
        : editor (e)
    {
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
        addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        setVisible (true);
    }

    ~HostWindow() override { removeChildComponent (&editor); }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child == &editor)
            setSize (editor.getWidth(), editor.getHeight());
    }

private:
    juce::AudioProcessorEditor& editor;
};

class EditorHost : public ::testing::TestWithParam<PluginKind>
{
};
} // namespace

// The editors open, resize under their sizing rules and close, three times, while the audio
// thread processes blocks and automates a parameter as a host does.
TEST_P (EditorHost, OpensResizesAndClosesThreeTimesWhileAudioRuns)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs an X display (tools/with-display.sh)";

    PrivateHome home;
    HostedPlugin plugin (GetParam());
    ASSERT_TRUE (plugin) << plugin.error;
    auto& instance = *plugin;
    instance.prepareToPlay (48000.0, 512);
    auto* automated = findParameter (instance, "Threshold");
    ASSERT_NE (automated, nullptr);

    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (instance.getTotalNumInputChannels(), 512);
            juce::MidiBuffer midi;
            juce::Random random (7);
            while (running)
            {
                automated->setValue (random.nextFloat());
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
                instance.processBlock (buffer, midi);
                ++blocks;
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });

    // Widths inside every size preset's limits on the test displays (1920 and 1280 wide): a VST2
    // editor takes its preset's limits after its open timer. A VST3 editor refuses host resizes
    // until its own corner drag first found a limit, and keeps its layout's size meanwhile.
    const int displayWidth = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getWidth();
    const bool vst3 = GetParam() == PluginKind::vst3;

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);
        {
            HostWindow window (*editor);
            ASSERT_NE (window.getPeer(), nullptr);
            GuiTest::pumpPending();

            for (double fraction : {0.5, 0.62, 0.55})
            {
                const int width = (int) (displayWidth * fraction);
                SCOPED_TRACE (width);
                editor->setSize (width, editor->getHeight() + 50);
                // The view answers through the message loop.
                auto* view = vst3 ? editor->getChildComponent (0) : nullptr;
                EXPECT_TRUE (GuiTest::pumpUntil (
                    [&]
                    {
                        return window.getWidth() == editor->getWidth() &&
                               (view == nullptr ||
                                (view->getWidth() > 0 &&
                                 std::abs (view->getHeight() - view->getWidth() / 1.47457627) <= 2.0));
                    }));
                EXPECT_EQ (window.getWidth(), editor->getWidth());
                EXPECT_EQ (editor->getWidth(), width);

                // The VST3 view answers with a size of its own layout, at its aspect ratio.
                if (view != nullptr)
                {
                    EXPECT_GT (view->getWidth(), 0);
                    EXPECT_NEAR (view->getHeight(), view->getWidth() / 1.47457627, 2.0);
                }
            }
        }
        editor.reset();
        GuiTest::pumpPending();
    }

    running = false;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    instance.releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Plugins, EditorHost, ::testing::Values (PluginKind::vst3, PluginKind::vst2), pluginKindName);
#endif
