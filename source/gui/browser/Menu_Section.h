#pragma once

#include "core/UpdateChecker.h"
#include "gui/art/Image_Bank.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class KQ_Plugin_Template;
class Knob_KQ_Simple_Single;
class On_Off_Push_Image_Button;

// The options panel: an overlay with the options picture and the controls that change the
// process-wide options, the update controls and the user-guide, web-site and diagnostics click
// areas. A changed option is written into UserOptions at once and a change flag is raised; the
// editor carries the change out. Message thread only.
class Menu_Section : public juce::Component,
                     public juce::Timer,
                     public juce::Slider::Listener,
                     public juce::Button::Listener
{
public:
    explicit Menu_Section (KQ_Plugin_Template& processor);
    ~Menu_Section() override;

    void setSizeMode (int mode);
    void layoutControls();
    void toggleShown();
    void initialiseFades();
    void bufferPanelImages();
    void showAboutView();
    void updateNoticeImage();
    void refreshUpdateCheckImage();
    void refreshClickImage();
    void refreshAnimationImage();
    void refreshRangeImage();

    // The year-notice picture shown for a calendar year: 2022 to 2029 their own, others 2022's.
    static int noticeYearFor (int year) { return year >= 2022 && year <= 2029 ? year : 2022; }
    static juce::Image noticePictureFor (int year);
    static juce::Image panelPicture();

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override {}
    void resized() override;
    void timerCallback() override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}

    // Seams: the calendar year and the update result (the checker's by default).
    std::function<int()> currentYear;
    std::function<UpdateCheck::Result()> updateResult;

    bool panelImagesBuffered = false;
    bool showRequested = false;
    std::unique_ptr<juce::TextButton> diagnosticsSwitch;
    int sizeMode = 1;
    int yOffset = 0;
    float knobStartAngle = 135.0f;
    float knobRotationRange = 270.0f;
    int knobDragExtent = 270;
    float roundingOffset = 0.5f;
    std::unique_ptr<Knob_KQ_Simple_Single> sliderWeightKnob;
    bool sliderWeightChanged = false;
    std::unique_ptr<On_Off_Push_Image_Button> updateCheckSwitch;
    bool updateCheckOptionChanged = false;
    std::unique_ptr<juce::ImageButton> checkNowButton;
    std::unique_ptr<juce::Label> versionLabel;
    std::unique_ptr<juce::Label> updateStatusLabel;
    std::unique_ptr<juce::ImageButton> downloadButton;
    juce::URL downloadUrl;
    std::unique_ptr<On_Off_Push_Image_Button> resetButton;
    bool resetRequested = false;
    std::unique_ptr<Knob_KQ_Simple_Single> meterScaleKnob;
    bool meterScaleChanged = false;
    std::unique_ptr<On_Off_Push_Image_Button> rangeIndicator;
    std::unique_ptr<juce::TextButton> range5Button, range10Button, range30Button;
    bool rangeOptionChanged = false;
    std::unique_ptr<On_Off_Push_Image_Button> clickSwitch;
    bool clickOptionChanged = false;
    std::unique_ptr<On_Off_Push_Image_Button> animationSwitch;
    bool animationOptionChanged = false;

    // Opens only acceptable https:// links, never through a shell.
    class WebsiteLink : public juce::HyperlinkButton
    {
    public:
        using juce::HyperlinkButton::HyperlinkButton;

    protected:
        void clicked() override;

    private:
        void clicked (const juce::ModifierKeys&) override { clicked(); }
    };

    std::unique_ptr<juce::Label> backgroundLabel;
    std::unique_ptr<juce::Label> clickShieldTop, clickShieldBottom;
    std::unique_ptr<juce::ImageComponent> aboutImage, noticeImage;
    juce::Image noticePicture;
    std::unique_ptr<juce::TextButton> userGuideButton;
    std::unique_ptr<WebsiteLink> websiteLink;

    const juce::ComponentAnimator& getAnimator() const noexcept { return animator; }

private:
    std::vector<juce::Component*> fadingSet();
    void showUpdateResult();

    KQ_Plugin_Template& processor;
    Image_Bank images;
    juce::ComponentAnimator animator;
    int lastStatus = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Menu_Section)
};
