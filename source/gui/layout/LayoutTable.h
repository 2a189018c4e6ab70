#pragma once

// Geometry of the editor in base units of the 870 x 590 design (870 x 445 in the compact meter
// layout), before the UI scale is applied. Plain data, unconverted: each component applies its
// own rule (truncate, round, or add 0.5 and truncate) when it scales a value. Pictures are
// drawn at twice the base size, so the art generator multiplies these numbers by 2.
//
// Depends on no plug-in class (the art generator includes it).

#include <array>
#include <cstddef>

namespace Layout
{
struct Rect
{
    float x, y, w, h;

    constexpr float right() const { return x + w; }
    constexpr float bottom() const { return y + h; }
    constexpr Rect translated (float dx, float dy) const { return {x + dx, y + dy, w, h}; }
};

struct Point
{
    float x, y;
};

//==============================================================================
// Editor sizes.
inline constexpr float editorWidth = 870.0f;
inline constexpr float normalHeight = 590.0f;
inline constexpr float compactHeight = 445.0f;
// Lower rows of the main control panel move up by this in the compact layout.
inline constexpr int compactRowOffset = 145;
inline constexpr double normalAspectRatio = 1.47457627;
inline constexpr double compactAspectRatio = 1.95505618;

//==============================================================================
// Children of the editor (layoutChildren). The background, the background panel and the preset
// bar fill the editor: (0, 0, 870, height).
inline constexpr Rect graph{100, 36, 655, 282};            // both layouts; hidden in the compact one
inline constexpr Rect meterPanelNormal{770, 35, 90, 320};  // vertical meters
inline constexpr Rect meterPanelCompact{375, 55, 470, 97}; // horizontal meters

// The history view inside the graph, relative to the graph; its unscaled drawing width is 640.
inline constexpr Rect historyInGraph{10, 0, 640, 281};
inline constexpr float historyDrawWidth = 640.0f;
// The history view draws every level one scaled unit lower (its y offset is the UI scale).
inline constexpr float historyYOffset = 1.0f;

//==============================================================================
// Meter panel children, relative to the meter panel.
struct MeterLayout
{
    Rect inputMeter, reductionMeter, outputMeter;
    Rect inputReadout, reductionReadout, outputReadout;
    Rect reductionReadoutNonZero;
    float readoutFontHeight;
};

// Vertical read-outs sit at y = r(284) (rounded); 284 at every scale the base value is whole.
inline constexpr MeterLayout meterVertical{{11, 2, 18, 283},
                                           {36, 2, 19, 283},
                                           {64, 2, 18, 283},
                                           {-7, 284, 33, 30},
                                           {30, 284, 33, 30},
                                           {62.5f, 284, 33, 30},
                                           {28.5f, 284, 33, 30},
                                           11.0f};

inline constexpr MeterLayout meterHorizontal{{106, 6, 352, 23},
                                             {106, 51, 352, 10},
                                             {106, 72, 352, 23},
                                             {10, 9, 50, 15},
                                             {11, 44, 50, 15},
                                             {10, 77, 50, 15},
                                             {10, 44, 50, 15},
                                             15.0f};

// Meter rectangles in editor coordinates.
constexpr Rect inEditor (const Rect& r, const Rect& panel) { return r.translated (panel.x, panel.y); }

// The read-outs lie under the panel artwork as the meters do, so the artwork is transparent over
// them too (editor coordinates): every read-out at both of its positions, clipped to the meter
// panel. The vertical ones touch each other and become one strip under the meters.
inline constexpr std::array<Rect, 1> readoutWindowsNormal{{{770, 319, 90, 30}}};
inline constexpr std::array<Rect, 3> readoutWindowsCompact{{{385, 64, 50, 15}, {385, 99, 51, 15}, {385, 132, 50, 15}}};

//==============================================================================
// Background panel: the normal-layout meter-scale overlay sits at (805 s, 61 s) with the size
// (42 x b + 2, 530 x b + 1), b = s x 0.5, 42 x 530 being the overlay picture's pixel size.
inline constexpr Point meterOverlayOrigin{805, 61};
inline constexpr int meterOverlayPictureWidth = 42;
inline constexpr int meterOverlayPictureHeight = 530;

//==============================================================================
// Main control panel (relative to the panel, which fills the editor). Rows below the graph
// subtract compactRowOffset in the compact layout; the top bar and the side-chain column do not.

// Top bar.
inline constexpr Rect titleArea{5, 4, 250, 26};
inline constexpr Point undoRedoImage{272, 2};
inline constexpr Rect undoArea{278, 4, 25, 28};
inline constexpr Rect redoArea{306, 4, 25, 28};
inline constexpr Point stepImage{549.5f, 2};
inline constexpr Rect previousArea{556, 4, 25, 28};
inline constexpr Rect nextArea{585, 4, 25, 28};
inline constexpr Point slotImage{643, 2};
inline constexpr Rect slotAArea{648, 4, 25, 28};
inline constexpr Rect slotBArea{677, 4, 25, 28};
inline constexpr Point copySaveImage{704, 2};
inline constexpr Rect copyArea{712, 4, 35, 28};
inline constexpr Rect saveArea{753, 4, 35, 28};
inline constexpr Point updateBadge{797, 5};
inline constexpr Point menuImage{827, 2};
inline constexpr Rect menuArea{832, 4, 25, 28};
inline constexpr Rect updateArea{802, 6, 22, 24};
// The preset bar's name label (x is 343 s + 0.3), dark text on the panel artwork's display.
inline constexpr Rect presetNameLabel{343, 10, 205, 20};
// Top-bar pictures are drawn at 0.48 of their height (0.51 for the badge) times the scale.
inline constexpr float topBarHeightFactor = 0.48f;
inline constexpr float updateBadgeFactor = 0.51f;

// Film-strip knobs: the knob component's bounds (stereo and mono arrangement; Imager is hidden
// in mono) and where its picture sits inside it, drawn at half its pixel size.
struct Knob
{
    const char* name;
    Rect stereo;
    Rect mono;
    Point image;          // position of the picture inside the knob component
    bool mainRow;         // moves with the lower rows in the compact layout
    float xPixels = 0.0f; // added to x after scaling: Glue MIX and Master Mix sit at T(x s + 1)
};

inline constexpr std::array<Knob, 10> mainRowKnobs{{
    {"Threshold", {8, 363, 88, 108}, {9, 363, 88, 108}, {6, 3}, true},
    {"Ratio", {108, 363, 82, 108}, {114, 363, 82, 108}, {4, 3}, true},
    {"Attack", {198, 363, 81, 108}, {211, 363, 81, 108}, {9, 3}, true},
    {"Release", {290, 363, 84, 108}, {310, 363, 84, 108}, {12, 3}, true},
    {"Punch", {396, 363, 85, 108}, {436, 363, 85, 108}, {12, 3}, true},
    {"Groove", {489, 363, 82, 108}, {541, 363, 82, 108}, {10, 3}, true},
    {"Imager", {579, 363, 84, 108}, {579, 363, 84, 108}, {10, 3}, true},
    {"Output", {675, 363, 84, 108}, {656, 363, 84, 108}, {13, 3}, true},
    {"Preamp Mix", {300, 488, 75, 90}, {300, 488, 75, 90}, {1, 31}, true},
    {"Glue MIX", {677, 488, 73, 90}, {677, 488, 73, 90}, {4, 30}, true, 1.0f},
}};
inline constexpr std::size_t imagerKnob = 6;

inline constexpr Knob masterMixKnob{"Master Mix", {773, 466, 89, 80}, {773, 466, 89, 80}, {23, 1}, true, 1.0f};

// Value read-out background of each knob (position inside the knob component).
inline constexpr std::array<Point, 11> valueBackgrounds{
    {{-3, 64}, {-4, 64}, {-2, 64}, {1, 64}, {-1, 64}, {-2, 64}, {-2, 64}, {2, 63}, {7, 8}, {6, 8}, {2, 47}}};

// Input and SC Filter (side-chain column); their pictures sit at (0, 0) in the component.
inline constexpr Rect inputKnobNormal{21, 146, 120, 62};
inline constexpr Rect scFilterKnobNormal{21, 223, 120, 61};
inline constexpr Rect inputKnobCompact{117, 65, 66, 108};
inline constexpr Rect scFilterKnobCompact{198, 65, 66, 108};
inline constexpr Point inputDisplayNormal{62, 20};
inline constexpr Point inputDisplayCompact{4, 89};

// Side-chain source pair and SC Listen (positions; sized from their pictures at half size).
inline constexpr Point internalSourceNormal{0, 57};
inline constexpr Point externalSourceNormal{0, 97};
inline constexpr Point scListenNormal{0, 277};
inline constexpr Point internalSourceCompact{0, 44};
inline constexpr Point externalSourceCompact{0, 83};
inline constexpr Point scListenCompact{0, 120};

inline constexpr Point scFilterDisplayNormal{62, 21};
inline constexpr Point scFilterDisplayCompact{3, 89};
// Labels of the Input and SC Filter read-outs (normal, compact).
inline constexpr Point inputLabelNormal{63, 20};
inline constexpr Point inputLabelCompact{4, 89};
inline constexpr Point scFilterLabelNormal{63, 21};
inline constexpr Point scFilterLabelCompact{4, 89};

// Value read-out labels of the large and mix knobs (same order as valueBackgrounds), 60 x 18,
// before the per-scale corrections.
inline constexpr std::array<Point, 11> valueLabels{
    {{14, 83}, {10, 83}, {13, 83}, {15, 83}, {14, 83}, {13, 83}, {13, 83}, {16, 83}, {10, 9}, {9, 9}, {16, 61}}};
inline constexpr float valueLabelWidth = 60.0f;
inline constexpr float valueLabelHeight = 18.0f;

// Graph and meter-layout buttons.
inline constexpr Point graphOptionsNormal{112, 43};
inline constexpr Point graphOptionsCompact{112, 115};
inline constexpr Point meterLayoutButtonNormal{157, 43};
inline constexpr Point meterLayoutButtonCompact{754, 168};
inline constexpr Rect graphHoverZoneNormal{105, 55, 230, 255};
// In the compact layout the zone shrinks to one unit at the panel's corner.
inline constexpr Rect graphHoverZoneCompact{0, 0, 1, 1};
inline constexpr Rect meterLayoutAreaNormal{775, 70, 80, 250};
inline constexpr Rect meterLayoutAreaCompact{320, 60, 510, 88};

// Slider knobs: component bounds; the inner slider sits at (0, 22) with a 23-unit thumb and a
// travel of 74 (73 for the others), so the thumb centre runs from x + 11.5 to x + 11.5 + travel.
struct SliderKnob
{
    const char* name;
    Rect bounds;
    float travel;
    Point displayNormal;
    Point displayCompact;
    Point labelNormal; // the read-out label; its y gets the slider correction
    Point labelCompact;
};

inline constexpr std::array<SliderKnob, 5> sliderKnobs{{
    {"LookAhead", {74, 296, 95, 43}, 74, {31, 2}, {27, 3}, {31, 2}, {27, 3}},
    {"Knee", {208, 296, 95, 43}, 73, {18, 2}, {18, 3}, {19, 2}, {19, 3}},
    {"Peak RMS", {368, 296, 95, 43}, 73, {18, 2}, {18, 1}, {18, 2}, {18, 1}},
    {"Range", {510, 296, 95, 43}, 73, {18, 2}, {18, 1}, {18, 2}, {18, 1}},
    {"Noise", {648, 296, 95, 43}, 73, {18, 2}, {18, 1}, {18, 2}, {18, 1}},
}};
inline constexpr Point sliderInner{0, 22};
inline constexpr float sliderThumbSize = 23.0f;

// Mode buttons (pictures 198 x 198 shown at half size), y before the row offset.
inline constexpr std::array<float, 4> modeButtonX{36, 212, 416, 590};
inline constexpr float modeButtonY = 479;

// Switches of the right column and the Auto switches (positions; size from their pictures).
struct SwitchPlace
{
    const char* name;
    Point stereo;
    Point mono;
    Point lampStereo;
    Point lampMono;
};

inline constexpr std::array<SwitchPlace, 7> switches{{
    {"AutoGain", {763, 354}, {763, 363}, {748, 344}, {748, 353}},
    {"FeedBack", {763, 377}, {763, 397}, {748, 367}, {748, 387}},
    {"MS Mode", {763, 400}, {763, 400}, {748, 390}, {748, 390}},
    {"Stereo Link", {763, 422}, {763, 422}, {748, 412}, {748, 412}},
    {"OverSampling", {763, 445}, {763, 430}, {748, 435}, {748, 420}},
    {"Auto Attack", {255, 352}, {267, 352}, {243, 343}, {255, 343}},
    {"Auto Release", {348, 352}, {368, 352}, {336, 343}, {356, 343}},
}};
inline constexpr std::size_t msModeSwitch = 2;
inline constexpr std::size_t stereoLinkSwitch = 3;
inline constexpr std::size_t autoAttackSwitch = 5;
inline constexpr std::size_t autoReleaseSwitch = 6;
inline constexpr Point bypassSwitch{764, 517};
// Transparent blockers either side of Bypass; y before the row offset.
inline constexpr Rect bypassBlockerLeft{762, 516, 38, 76};
inline constexpr Rect bypassBlockerRight{840, 516, 32, 76};

// Graph options panel.
inline constexpr Point graphPanel{122, 98};
inline constexpr std::array<Point, 4> graphKnobs{{{138, 117}, {138, 210}, {250, 117}, {250, 210}}};
inline constexpr Point graphResetButton{133, 279};

//==============================================================================
// Mode selectors: panel pictures at (x, 446), fly-out point and open positions.
struct Selector
{
    float panelImageX;
    float collapseX;
    int modes;
    std::array<Point, 9> open;
};

inline constexpr float selectorPanelImageY = 446;
inline constexpr std::array<Selector, 4> selectors{{
    {12, 71, 6, {{{70, 368}, {175, 366}, {282, 367}, {139, 473}, {245, 473}, {351, 473}}}},
    {181, 234, 6, {{{102, 473}, {146, 368}, {255, 368}, {364, 368}, {315, 473}, {423, 473}}}},
    {385,
     407,
     9,
     {{{305, 474}, {199, 473}, {200, 368}, {306, 368}, {413, 368}, {519, 368}, {623, 367}, {623, 473}, {518, 473}}}},
    {559, 593, 4, {{{477, 473}, {529, 368}, {641, 368}, {694, 473}}}},
}};

//==============================================================================
// Mode selector overlays (each as large as the main control panel). Rows below the graph
// subtract the panel's y offset (compactRowOffset in the compact layout); the top catcher
// starts that far above the selector so it still covers the whole area above the pop-up.
// The selector's mode button sits at (modeButtonX[i], modeButtonY), the panel's own mode
// button for the same parameter.
struct SelectorCatchers
{
    float leftWidth;
    float rightX, rightWidth;
    float panelX, panelWidth;
};

inline constexpr std::array<SelectorCatchers, 4> selectorCatchers{{
    {10, 450, 380, 10, 460},
    {70, 530, 310, 60, 490},
    {170, 748, 120, 160, 600},
    {445, 800, 135, 440, 375},
}};

inline constexpr float selectorTopCatcherHeight = 342;
inline constexpr float selectorSideCatcherY = 330;
inline constexpr float selectorSideCatcherHeight = 260;
inline constexpr float selectorPanelCatcherY = 342;
inline constexpr float selectorPanelCatcherHeight = 255;
inline constexpr float selectorDimY = 342;
inline constexpr float selectorDimHeight = 250;
// The fly-out point's y and the side of the square the choices shrink into when closing.
inline constexpr float selectorCollapseY = 510;
inline constexpr float selectorCollapsedSide = 90;

// The meter layouts as the editor's panels number them (size modes, background and scale pictures).
inline constexpr int normalMode = 1, compactMode = 3;

//==============================================================================
// Preset list panel (panel coordinates: the panel lies at (0, 28, 870, 590) in the editor and is
// scaled as a whole). Size mode 1 is the normal meter layout; the other modes move the bottom
// bar up by presetPanelYOffset and shorten the list by presetListHeightAdjust.
inline constexpr Point presetPanelBackground{271, -2}; // drawn at half the picture's size
inline constexpr Rect presetSearchField{315, 37, 257, 20};
inline constexpr float presetListX = 306;
inline constexpr float presetListWidth = 281;
inline constexpr float presetListGap = 2; // between the search field and the list
inline constexpr float presetRowHeightNormal = 21;
inline constexpr float presetRowHeightOther = 20;
inline constexpr float presetPanelYOffset = -56;
inline constexpr float presetListHeightAdjust = -71;

constexpr float presetListHeight (int sizeMode)
{
    return sizeMode == 1 ? 423 - presetSearchField.h - 30 - 40 + 24
                         : 423 - presetSearchField.h - 30 - 40 + 38 + presetListHeightAdjust;
}

constexpr Rect presetList (int sizeMode)
{
    return {presetListX, presetSearchField.bottom() + presetListGap, presetListWidth, presetListHeight (sizeMode)};
}

// The tab header (A8, A9) at the list's x + 40, drawn at half size plus 3 each way; the bottom
// bar (A10, A11) at half size, moved by the size mode's offset.
inline constexpr Point presetTabHeader{presetListX + 40, 11};
inline constexpr float presetTabHeaderGrowth = 3;
inline constexpr Point presetBottomBar{301, 422};

// Hover areas that keep the panel open while the pointer is over them.
inline constexpr Rect presetHoverMainNormal{280, 7, 325, 450};
inline constexpr Rect presetHoverMainOther{280, 7, 325, 388};
inline constexpr Rect presetHoverTop{259, -41, 360, 55};
inline constexpr Rect presetHoverSide{590, 7, 10, 10};
inline constexpr Rect presetHoverSideWithLocks{590, 7, 170, 450};
//==============================================================================
// Save and delete dialogs (section coordinates; the section fills the editor). Design values in
// pixels of the double-size pictures' half; each is multiplied by dialogScale and the UI scale.
// The dialog picture (840 x 266) is drawn at half size; it is centred with dialogXShift added
// and dialogYShift subtracted, the button pictures (291 x 91) are drawn at half size.
inline constexpr double dialogScaleExact = 0.9;                // for offsets and field sizes
inline constexpr float dialogScale = (float) dialogScaleExact; // for picture sizes
inline constexpr Point dialogPicture{840, 266};
inline constexpr Point dialogButtonPicture{291, 91};
inline constexpr float dialogXShift = 1;
inline constexpr float dialogYShift = 88;
inline constexpr Rect saveNameField{87, 44, 250, 24}; // relative to the dialog
inline constexpr float saveNameFontHeight = 16;
inline constexpr Point saveCancelButton{41, 87};
inline constexpr Point saveSaveButton{235, 87};
inline constexpr Rect deleteNameLabel{86, 44, 250, 24}; // relative to the dialog
inline constexpr float deleteNameFontHeight = 16;
inline constexpr Point deleteCancelButton{41, 87};
inline constexpr Point deleteConfirmButton{235, 87};

//==============================================================================
// Preset-load lock panel (panel coordinates): seven switches in one column, switch k at
// (lockSwitchX, lockSwitchFirstY + lockSwitchStep (k - 1)); each switch is its off picture's
// size plus lockSwitchGrowth, halved.
inline constexpr float lockSwitchX = 18;
inline constexpr float lockSwitchFirstY = 61;
inline constexpr float lockSwitchStep = 28;
inline constexpr Point lockSwitchGrowth{13, 2};

//==============================================================================
// Options panel (panel coordinates; every y adds optionsYOffset in the normal layout). The
// options picture (1740 x 842) is drawn at half size from (0, y offset); its captions sit at
// these controls and click areas. Controls given by a Point are their picture's half size
// (the click and animation switches a quarter).
inline constexpr float optionsYOffsetNormal = 82;
inline constexpr Rect optionsShieldTop{397, 18, 480, 178};
inline constexpr Rect optionsShieldBottom{55, 194, 750, 230};
inline constexpr Rect optionsUserGuide{510, 42, 105, 20};
inline constexpr Rect optionsWebsite{454, 81, 110, 20};
inline constexpr Point optionsUpdateCheckSwitch{761, 43};
inline constexpr Point optionsCheckNow{652, 79};
inline constexpr Rect optionsVersionLabel{671, 135, 70, 17};
inline constexpr Rect optionsStatusLabel{750, 135, 110, 17};
inline constexpr Point optionsDownload{652, 166};
inline constexpr Point optionsWeightKnob{133.2f, 233.5f};
inline constexpr Point optionsMeterKnob{337, 233.5f};
inline constexpr Point optionsClickSwitch{516, 250};
inline constexpr Point optionsAnimationSwitch{695, 250};
inline constexpr Point optionsRangeIndicator{80, 368};
inline constexpr Rect optionsRange5{81, 367, 48, 20};
inline constexpr Rect optionsRange10{133, 367, 53, 20};
inline constexpr Rect optionsRange30{190, 367, 97, 20};
inline constexpr Point optionsResetButton{539, 354};
inline constexpr float optionsLabelFontHeight = 12;
inline constexpr Point optionsNoticeImage{212, 109};
inline constexpr Rect optionsDiagnosticsSwitch{307, 107, 52, 17};

} // namespace Layout
