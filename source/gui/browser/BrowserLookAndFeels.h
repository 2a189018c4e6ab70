#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The preset browser's look: slim rounded scrollbar thumbs for the preset lists, and the colour
// sets of the preset name label, the search fields and the save section's text fields. Owners
// keep them alive as long as the components they are set on.

class KQ_Browser_LookAndFeel : public juce::LookAndFeel_V3
{
public:
    KQ_Browser_LookAndFeel() = default;

    // Thinner bars (5) with the given outline alpha while hovered or pressed.
    void setScrollbarStyle (float outlineAlpha);

    int getDefaultScrollbarWidth() override { return scrollbarWidth; }

    // The thumb only: no track and no buttons; nothing for a thumb of size 0 or less.
    void drawScrollbar (juce::Graphics& g,
                        juce::ScrollBar& scrollbar,
                        int x,
                        int y,
                        int width,
                        int height,
                        bool isScrollbarVertical,
                        int thumbStartPosition,
                        int thumbSize,
                        bool isMouseOver,
                        bool isMouseDown) override;

    int scrollbarWidth = 8;
    float thumbOutlineAlpha = 0.2f;
};

class KQ_Browser_Label_Color : public juce::LookAndFeel_V4
{
public:
    KQ_Browser_Label_Color();
};

class KQ_Browser_Search_Color : public juce::LookAndFeel_V4
{
public:
    KQ_Browser_Search_Color();
};

class KQ_Browser_Editor_Color : public juce::LookAndFeel_V4
{
public:
    KQ_Browser_Editor_Color();
};
