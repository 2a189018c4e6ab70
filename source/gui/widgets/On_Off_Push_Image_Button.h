#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The inner toggle button: draws its current picture and, with three pictures, shows the picture
// of the new state after each click.
class On_Off_Push_Image_Button_E : public juce::ToggleButton, public juce::Button::Listener
{
public:
    explicit On_Off_Push_Image_Button_E (int tag);
    ~On_Off_Push_Image_Button_E() override;

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button*) override;

    juce::Image currentImage;
    // 0: one picture for both states; 2: on, off and pressed pictures.
    int imageMode = 0;
    juce::Image onImage, offImage, overImage;
    int imageWidth = 0, imageHeight = 0;
    // Draw stretched to the button instead of at the picture's own size.
    bool fitToBounds = false;
    // Added to the drawn width and height.
    float enlargement = 1.0f;
    int tag;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (On_Off_Push_Image_Button_E)
};

// A switch drawn as a picture: holds the inner toggle button, shows the pressed picture while
// the button is held and reports when the pointer has left.
// The `fit` argument the panels pass: their pictures are drawn at the button's size.
inline constexpr bool fitPicture = true;

class On_Off_Push_Image_Button : public juce::Component
{
public:
    explicit On_Off_Push_Image_Button (int tag);
    ~On_Off_Push_Image_Button() override;

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    // One picture for both states.
    void setImage (const juce::Image& image, bool fit);
    // On, off and pressed pictures.
    void setImages (const juce::Image& on, const juce::Image& off, const juce::Image& over, bool fit);
    // Replaces only the picture drawn now.
    void setStripImage (const juce::Image& image, bool fit);

    std::unique_ptr<On_Off_Push_Image_Button_E> button;
    // Set when the pointer leaves the button; the owner clears it.
    bool pointerLeft = false;
    juce::Image onImage, offImage, overImage;
    bool overShown = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (On_Off_Push_Image_Button)
};
