/*
 * Static accessors that let tests reach the plug-in editor's private members. Each one takes the
 * editor and either returns one of its child components or state fields, or calls one of its
 * private steps directly. This lets tests inspect layout and drive the timer, sleep, sizing and
 * overlay logic synchronously instead of waiting for the message loop.
 */
#pragma once

#include "gui/browser/BrowserComponent.h"
#include "gui/editor/PluginEditor.h"
#include "gui/editor/UI_Panel.h"
#include "gui/graph/GR_Graph_Master.h"
#include "gui/meters/Meter_Master.h"
#include "gui/panel/KnobMaster.h"

// The editor's private state, for tests.
struct EditorTestAccess
{
    using Editor = KQ_Plugin_Template_Editor;

    // These dereference the editor's owning pointers, so the editor must already have created the
    // child they point to.
    static juce::ImageComponent& background (Editor& e) { return *e.editorBackground; }
    static UI_Panel& panel (Editor& e) { return *e.panel; }
    static Meter_Master& meters (Editor& e) { return *e.meters; }
    static GR_Graph_Master& graph (Editor& e) { return *e.grGraph; }
    static BrowserComponent& browser (Editor& e) { return *e.browser; }
    // Goes through the browser, so it depends on the browser existing as well.
    static KnobMaster& mainPanel (Editor& e) { return e.browser->getMainPanel(); }

    // These return references, so a test can both read the flag and preset or reset it before the
    // next step.
    static bool& timerFired (Editor& e) { return e.timerFired; }
    static bool& settingsDirty (Editor& e) { return e.settingsDirty; }
    static bool& sizeResetDone (Editor& e) { return e.sizeResetDone; }
    static bool timerRunning (Editor& e) { return e.isTimerRunning(); }
    // Runs the timer callback immediately on the calling thread, whether or not the timer is
    // running.
    static void fireTimer (Editor& e) { e.timerCallback(); }

    // Sleeping while the window is hidden.
    static bool asleep (Editor& e) { return e.asleep; }
    static void sleep (Editor& e) { e.sleep(); }
    // Both read the editor's window-watch object: whether it is currently watching, and whether
    // the window has been shown at least once.
    static bool watchingWindow (Editor& e) { return e.windowWatch.isWatching(); }
    static bool shownOnScreen (Editor& e) { return e.windowWatch.hasBeenShown(); }

    // Sizing.
    static bool& limitReached (Editor& e) { return e.limitReached; }
    static bool& limitsApplied (Editor& e) { return e.limitsApplied; }
    // This refers to the editor's own string, so it stays valid only while the editor lives.
    static const juce::String& sizePresetName (Editor& e) { return e.sizePresetName; }
    static int displayHeight (Editor& e) { return e.displayHeight; }
    static void chooseSizePreset (Editor& e) { e.chooseSizePreset(); }
    // Runs the editor's display measurement and returns the result by value.
    static SizePresets::DisplayMetrics measureDisplay (Editor& e) { return e.measureDisplay(); }

    // Diagnostics overlay.
    static double smoothedFrameRate (Editor& e) { return e.smoothedFrameRate; }
    static void drawDebugOverlay (Editor& e, juce::Graphics& g) { e.drawDebugOverlay (g); }
};
