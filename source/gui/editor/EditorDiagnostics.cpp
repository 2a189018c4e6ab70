// The diagnostics overlay: red text over the editor with the displays, paint timing, host and
// format, the sizing state, latency, buses and the processor's debug values. Drawn only while
// the processor's diagnostics flag is set; it keeps its own area repainting.
#include "PluginEditor.h"

#include "core/PluginProcessor.h"

namespace
{
using Line = KQ_Plugin_Template_Editor::DiagnosticsLine;

constexpr float displayFontHeight = 14.0f;
constexpr float processorFontHeight = 15.0f;
// Vertical step between display blocks: display i's rows start 110 * i lower, so the second
// display's title sits at y 130 instead of 20.
constexpr int displayRowSpacing = 110;
// Weight of each new frame rate in the running average: when the smoothed rate is 30 and a 60 fps
// frame arrives, it becomes 30 + 30 * 0.08 = 32.4.
constexpr double frameRateSmoothing = 0.08;

const auto topLeft = juce::Justification::topLeft;
// Left without a vertical flag keeps the text at the top of its rectangle.
const auto left = juce::Justification::left;
const auto centred = juce::Justification::centred;

// Maps the processor's host kind to a label; any value outside 1 to 5, including 0, shows "Other".
juce::String hostName (int kind)
{
    switch (kind)
    {
        case 1:
            return "Logic";
        case 2:
            return "Protools";
        case 3:
            return "Live";
        case 4:
            return "S1";
        case 5:
            return "Cubase / Nuendo";
        default:
            return "Other";
    }
}

// Maps the plug-in format to a label; 0 and any unknown value show "None".
juce::String formatName (int format)
{
    switch (format)
    {
        case 1:
            return "AAX";
        case 2:
            return "VST2";
        case 3:
            return "VST3";
        case 4:
            return "AU";
        default:
            return "None";
    }
}

// Joins the four values with " : ", so {800, 1920, 800, 0} becomes "800 : 1920 : 800 : 0".
juce::String joined (const std::array<int, 4>& values)
{
    juce::StringArray parts;
    for (auto v : values)
        parts.add (juce::String (v));
    return parts.joinIntoString (" : ");
}

juce::Rectangle<float> rect (float x, float y, float w, float h) { return {x, y, w, h}; }

// Drops the "JUCE " prefix so only the version number takes the first slot of the top row.
juce::String versionText() { return juce::SystemStats::getJUCEVersion().replace ("JUCE ", ""); }
} // namespace

// Builds the display overlay's lines without drawing anything: each carries its text, unscaled
// area, justification and the display font height. It reads only the gathered input, so the same
// input always yields the same lines.
std::vector<Line> KQ_Plugin_Template_Editor::displayDiagnosticsLines (const DiagnosticsInput& in)
{
    std::vector<Line> lines;
    auto add = [&lines] (const juce::String& text, juce::Rectangle<float> area, juce::Justification j) {
        lines.push_back ({text, area, j, displayFontHeight});
    };

    add (versionText(), rect (6, 2, 120, 30), topLeft);
    // The standard __DATE__ and __TIME__ macros put the build's compile date and time beside the
    // library version.
    add (__DATE__, rect (62, 2, 120, 30), topLeft);
    add (__TIME__, rect (147, 2, 120, 30), topLeft);

    // One block of five lines per connected display, in the column from x 220, each block
    // displayRowSpacing below the previous one.
    for (size_t i = 0; i < in.displays.size(); ++i)
    {
        const auto& d = in.displays[i];
        // For i = 2, r is 220: the title sits at y 240, the areas at 257 and 274, and DPI and
        // scale share the row at 291.
        const auto r = (float) (displayRowSpacing * (int) i);
        add ("Display " + juce::String ((int) i + 1) + (d.isMain ? " (main)" : " (Sub)"),
             rect (220, r + 20, 240, 30),
             topLeft);
        add ("  Total area: " + d.totalArea.toString(), rect (220, r + 37, 260, 30), topLeft);
        add ("  User area:  " + d.userArea.toString(), rect (220, r + 54, 260, 30), topLeft);
        add ("  DPI: " + juce::String (d.dpi), rect (220, r + 71, 80, 30), topLeft);
        add ("  Scale: " + juce::String (d.scale), rect (300, r + 71, 80, 30), topLeft);
    }

    // The rest are fixed rows of the left column, running from y 82 down to the latency row at
    // 342.
    add ("BufferCheck " + juce::String (in.bufferCheck), rect (0, 82, 120, 30), centred);
    add ("FrameRate " + juce::String (in.smoothedFrameRate, 1), rect (0, 100, 120, 30), centred);
    // The ring-average rate is drawn on the smoothed rate's row, offset to the right, as
    // "FrameRate 58.3 / 60.0".
    add (" / " + juce::String (in.ringFrameRate, 1), rect (69, 100, 120, 30), centred);
    add (" CPU : " + juce::String (in.cpuKind) + " : Intel", rect (0, 122, 210, 30), left);
    add (" Host : " + juce::String (in.hostKind) + " : " + hostName (in.hostKind), rect (0, 138, 210, 30), left);
    add (" PluginType : " + juce::String (in.pluginFormat) + " : " + formatName (in.pluginFormat),
         rect (0, 154, 210, 30),
         left);
    add (" Resize Scale " + juce::String (in.savedUiScale), rect (0, 178, 200, 30), left);
    add (" Resize All " + juce::String (in.currentUiScale), rect (0, 196, 200, 30), left);
    // W and Type share the row at 216; the D value and both H values share the row at 234.
    add (" W : " + juce::String (in.monitorArea.getWidth()), rect (0, 216, 100, 30), left);
    add (" Type : " + in.sizePresetName, rect (65, 216, 140, 30), left);
    add (" D : " + juce::String (in.displayHeight), rect (0, 234, 100, 30), left);
    // The first H is the primary display's user-area height; the second is the usable monitor area
    // of the display measureDisplay picks.
    add (" H : " + juce::String (in.mainUserAreaHeight), rect (63, 234, 100, 30), left);
    add (" H : " + juce::String (in.monitorArea.getHeight()), rect (126, 234, 100, 30), left);
    add ("Scale: " + juce::String (in.mainScale), rect (0, 252, 100, 30), left);
    add (" DPI: " + juce::String (in.mainDpi), rect (50, 252, 100, 30), left);
    add (" H-DPI: " + juce::String (in.contextPixelScale) + " / " + juce::String (in.hostScaleInverse),
         rect (106, 252, 100, 30),
         left);
    add ("W : " + joined (in.widths), rect (0, 270, 200, 30), centred);
    add ("H : " + joined (in.heights), rect (0, 288, 200, 30), centred);
    add (" X_min : " + juce::String (in.minWidth, 1), rect (0, 306, 120, 30), left);
    add (" Y_min : " + juce::String (in.minHeight, 1), rect (102, 306, 120, 30), left);
    add (" X_max : " + juce::String (in.maxWidth, 1), rect (0, 323, 120, 30), left);
    add (" Y_max : " + juce::String (in.maxHeight, 1), rect (102, 323, 120, 30), left);
    add ("Latency : " + juce::String (in.latencySamples), rect (0, 342, 120, 30), centred);
    return lines;
}

// Builds the processor's lines: the bus layouts, channel counts, every bugCheck value and both
// curve flags. Unlike the display lines, each line carries its own font height.
std::vector<Line> KQ_Plugin_Template_Editor::processorDiagnosticsLines (const DiagnosticsInput& in)
{
    std::vector<Line> lines;
    auto add = [&lines] (const juce::String& text, juce::Rectangle<float> area, juce::Justification j, float height) {
        lines.push_back ({text, area, j, height});
    };

    add (in.busDescription, rect (0, 12, 180, 25), centred, displayFontHeight);
    add ("Main IN : " + juce::String (in.mainInChannels), rect (0, 28, 100, 30), centred, displayFontHeight);
    add ("SC IN : " + juce::String (in.sideChainChannels), rect (0, 46, 100, 30), centred, displayFontHeight);
    add ("Main Out : " + juce::String (in.mainOutChannels), rect (0, 64, 100, 30), centred, displayFontHeight);

    // One row per bugCheck entry from y 360, 20 apart; n counts from 1 for the label and indexes
    // the array at n - 1.
    for (int n = 1; n <= (int) in.bugCheck.size(); ++n)
    {
        // The extra space after one-digit numbers keeps the colons aligned: "Bug_Check9  : " and
        // "Bug_Check10 : " have the same length.
        const juce::String label = "Bug_Check" + juce::String (n) + (n < 10 ? "  : " : " : ");
        // Seven decimal places, so small values stay visible.
        add (label + juce::String (in.bugCheck[(size_t) n - 1], 7),
             rect (10, (float) (360 + 20 * (n - 1)), 200, 30),
             left,
             processorFontHeight);
    }

    // Booleans are shown as 0 or 1.
    add ("CurveCheck1 " + juce::String (in.curveCheck1 ? 1 : 0), rect (450, 40, 150, 30), centred, processorFontHeight);
    add ("CurveCheck2 " + juce::String (in.curveCheck2 ? 1 : 0), rect (450, 60, 150, 30), centred, processorFontHeight);
    return lines;
}

// Takes one snapshot of the desktop's displays, the processor's diagnostic values and the editor's
// sizing state. It needs the Graphics context only to read the physical pixel scale.
KQ_Plugin_Template_Editor::DiagnosticsInput KQ_Plugin_Template_Editor::gatherDiagnostics (juce::Graphics& g) const
{
    DiagnosticsInput in;
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    for (const auto& d : displays.displays)
        in.displays.push_back ({d.totalArea, d.userArea, d.dpi, d.scale, d.isMain});

    // The diagnostics code and latency are atomics and are read with load; the other processor
    // fields are read directly.
    in.bufferCheck = pluginProcessor.diagnosticsCode.load();
    in.hostKind = pluginProcessor.hostKind;
    in.pluginFormat = pluginProcessor.pluginFormat;
    in.cpuKind = pluginProcessor.cpuKind;
    in.latencySamples = pluginProcessor.latencySamples.load();
    in.savedUiScale = pluginProcessor.savedUiScale;
    in.currentUiScale = pluginProcessor.currentUiScale;

    const auto display = measureDisplay();
    in.monitorArea = display.monitorArea;
    in.sizePresetName = sizePresetName;
    in.displayHeight = displayHeight;
    // Without a primary display, the main-display fields keep the defaults DiagnosticsInput gives
    // them.
    if (const auto* main = displays.getPrimaryDisplay())
    {
        in.mainUserAreaHeight = main->userArea.getHeight();
        in.mainScale = main->scale;
        in.mainDpi = main->dpi;
    }
    in.contextPixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    in.hostScaleInverse = hostScaleInverse;

    // Desktop bounds, the parent's size (the display's user area without a parent), the
    // editor's own size and the parent component's size.
    const auto onDesktop = getScreenBounds();
    const auto* parent = getParentComponent();
    in.widths = {onDesktop.getWidth(),
                 parent != nullptr ? parent->getWidth() : display.width,
                 getWidth(),
                 parent != nullptr ? parent->getWidth() : 0};
    in.heights = {onDesktop.getHeight(),
                  parent != nullptr ? parent->getHeight() : display.height,
                  getHeight(),
                  parent != nullptr ? parent->getHeight() : 0};
    in.minWidth = minWidth;
    in.minHeight = minHeight;
    in.maxWidth = maxWidth;
    in.maxHeight = maxHeight;
    in.smoothedFrameRate = smoothedFrameRate;
    in.ringFrameRate = ringFrameRate;

    // A bus that does not exist counts as disabled, so a missing side-chain shows as "Disabled"
    // with 0 channels.
    auto layoutOf = [this] (bool input, int index)
    {
        const auto* bus = pluginProcessor.getBus (input, index);
        return bus != nullptr ? bus->getCurrentLayout() : juce::AudioChannelSet::disabled();
    };
    const auto mainIn = layoutOf (true, 0), sideChain = layoutOf (true, 1), mainOut = layoutOf (false, 0);
    // JUCE 7 describes a disabled layout as "Discrete #0".
    auto describe = [] (const juce::AudioChannelSet& set)
    { return set.isDisabled() ? juce::String ("Disabled") : set.getDescription(); };
    in.busDescription = describe (mainIn) + " - " + describe (sideChain) + " - " + describe (mainOut);
    in.mainInChannels = mainIn.size();
    in.sideChainChannels = sideChain.size();
    in.mainOutChannels = mainOut.size();
    in.bugCheck = pluginProcessor.bugCheck;
    in.curveCheck1 = pluginProcessor.curveCheck1;
    in.curveCheck2 = pluginProcessor.curveCheck2;
    return in;
}

// Draws every line in opaque red, scaling the area and font by currentUiScale. At scale 1.5, rect
// (0, 82, 120, 30) becomes the integer rectangle (0, 123, 180, 45). The font changes only when a
// line's height differs from the previous one. It starts at -1, so the first line always sets a
// font.
void KQ_Plugin_Template_Editor::drawDiagnosticsLines (juce::Graphics& g, const std::vector<DiagnosticsLine>& lines)
{
    const float s = pluginProcessor.currentUiScale;
    g.setColour (juce::Colour (0xffff0000));
    float fontHeight = -1.0f;
    for (const auto& line : lines)
    {
        if (line.fontHeight != fontHeight)
        {
            fontHeight = line.fontHeight;
            g.setFont (fontHeight * s);
        }
        const auto& a = line.area;
        g.drawText (
            line.text,
            juce::Rectangle<int> (
                (int) (a.getX() * s), (int) (a.getY() * s), (int) (a.getWidth() * s), (int) (a.getHeight() * s)),
            line.justification,
            true);
    }
}

void KQ_Plugin_Template_Editor::drawDisplayDiagnostics (juce::Graphics& g)
{
    // Paint timing: a smoothed rate from the last interval and the average of the last 30.
    const double t = juce::Time::getMillisecondCounterHiRes();
    const double interval = t - lastFrameTime;
    lastFrameTime = t;
    // The instant rate is 1000 divided by the interval in milliseconds: a 20 ms gap gives 50 fps.
    // A zero gap counts as 0 rather than dividing by zero.
    smoothedFrameRate += ((interval > 0.0 ? 1000.0 / interval : 0.0) - smoothedFrameRate) * frameRateSmoothing;

    const double t2 = juce::Time::getMillisecondCounterHiRes();
    frameIntervals[(size_t) frameIndex] = t2 - lastPaintTime;
    lastPaintTime = t;
    // The index wraps, so each new interval overwrites the oldest one and the average always
    // covers the whole array.
    frameIndex = (frameIndex + 1) % (int) frameIntervals.size();
    double sum = 0.0;
    for (auto v : frameIntervals)
        sum += v;
    const double average = sum / (double) frameIntervals.size();
    // An average of 25 ms gives 40 fps; a non-positive average shows 0.
    ringFrameRate = average > 0.0 ? 1000.0 / average : 0.0;

    drawDiagnosticsLines (g, displayDiagnosticsLines (gatherDiagnostics (g)));
}

// Paints the display block, then the processor block. Each call gathers its own snapshot, so the
// two may differ slightly.
void KQ_Plugin_Template_Editor::drawDebugOverlay (juce::Graphics& g)
{
    drawDisplayDiagnostics (g);
    drawDiagnosticsLines (g, processorDiagnosticsLines (gatherDiagnostics (g)));

    // Keeps the overlay's area refreshing.
    const float s = pluginProcessor.currentUiScale;
    // At scale 2 this marks 600 x 1160 pixels from the top-left corner. The curve-flag lines at x
    // 450 lie outside this area, so they refresh only when something else repaints.
    repaint (0, 0, (int) (300.0f * s), (int) (580.0f * s));
}
