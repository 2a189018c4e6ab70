/*
 * Runs the options panel. The constructor builds every control, and layoutControls places each one
 * from the UI scale and the vertical offset. toggleShown fades the controls in or out depending on
 * showRequested, or switches them at once when fades are turned off. Button and knob callbacks
 * write UserOptions, refresh the switch pictures and raise flags such as clickOptionChanged. paint
 * reads the update-check result through showUpdateResult, and timerCallback both triggers those
 * repaints and hides the panel once a fade-out has finished.
 */
#include "Menu_Section.h"

#include "core/PluginProcessor.h"
#include "core/ProductConstants.h"
#include "core/UserSettings.h"
#include "gui/editor/UserGuide.h"
#include "gui/knobs/Knob_KQ_Simple_Single.h"
#include "gui/layout/LayoutTable.h"
#include "gui/widgets/On_Off_Push_Image_Button.h"
#include "gui/widgets/Single_Image_Knob2.h"
#include "platform/Platform.h"

namespace
{
// Fade durations in milliseconds, as ComponentAnimator takes them. resultFade is used when an
// available update is revealed.
constexpr int shortFade = 130;
constexpr int longFade = 190;
constexpr int resultFade = 650;

const juce::Colour grey{0xFF808080};
const juce::Colour orange{0xFFFFA500};

// Returns true while Option_Anime_OnOff is set, and every caller then skips the fades.
bool animationsAreOff() { return UserOptions::get().Option_Anime_OnOff; }

// The button stays clickable while all four colours are transparent. Some of these buttons also
// get alpha 0 in the constructor.
void makeInvisibleButton (juce::TextButton& b, juce::Button::Listener* listener)
{
    b.addListener (listener);
    b.setWantsKeyboardFocus (false);
    for (auto id : {juce::TextButton::buttonColourId,
                    juce::TextButton::buttonOnColourId,
                    juce::TextButton::textColourOffId,
                    juce::TextButton::textColourOnId})
        b.setColour (id, juce::Colours::transparentBlack);
}

// yOffset is added to y before scaling, and each value is truncated. For example, y 10 with
// yOffset 20 at s 1.5 gives (int) 45.
juce::Rectangle<int> scaled (const Layout::Rect& r, float s, int yOffset)
{
    return {(int) (r.x * s), (int) ((r.y + (float) yOffset) * s), (int) (r.w * s), (int) (r.h * s)};
}

// At the picture's size times `fraction` (s * fraction formed first).
juce::Rectangle<int> picture (const Layout::Point& at, const juce::Image& image, float s, int yOffset, float fraction)
{
    // For example, a 200-pixel-wide picture at s 1.5 with fraction 0.5 gives f 0.75 and a width of
    // 150.
    const auto f = s * fraction;
    return {(int) (at.x * s),
            (int) ((at.y + (float) yOffset) * s),
            (int) ((float) image.getWidth() * f),
            (int) ((float) image.getHeight() * f)};
}
} // namespace

void Menu_Section::WebsiteLink::clicked() { Platform::openWebLink (getURL()); }

juce::Image Menu_Section::panelPicture() { return ArtImages::editorPicture (ArtManifest::EditorPicture::optionsPanel); }

juce::Image Menu_Section::noticePictureFor (int year)
{
    // Picks the editor picture that sits noticeYearFor(year) - 2022 steps after notice2022.
    return ArtImages::editorPicture (ArtManifest::EditorPicture::notice2022 + noticeYearFor (year) - 2022);
}

// The year and the update result are held as callables, so each use reads them fresh.
Menu_Section::Menu_Section (KQ_Plugin_Template& p)
    : currentYear ([] { return juce::Time::getCurrentTime().getYear(); })
    , updateResult ([] { return UpdateCheck::result(); })
    , diagnosticsSwitch (std::make_unique<juce::TextButton>())
    , processor (p)
{
    // Passing true lets the panel also hear its children's mouse events, which mouseUp depends on.
    addMouseListener (this, true);

    backgroundLabel = std::make_unique<juce::Label>();
    backgroundLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0xF5001016));
    addAndMakeVisible (*backgroundLabel);

    // Transparent shields take the clicks in their areas, so getComponentAt in mouseUp finds a
    // shield there rather than the background, and the panel stays open.
    clickShieldTop = std::make_unique<juce::Label>();
    clickShieldBottom = std::make_unique<juce::Label>();
    for (auto* shield : {clickShieldTop.get(), clickShieldBottom.get()})
    {
        shield->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        addAndMakeVisible (*shield);
    }

    aboutImage = std::make_unique<juce::ImageComponent>();
    noticeImage = std::make_unique<juce::ImageComponent>();
    for (auto* image : {aboutImage.get(), noticeImage.get()})
    {
        image->setImagePlacement (juce::RectanglePlacement::centred);
        // Because the pictures don't take clicks, getComponentAt looks through them to the
        // background behind.
        image->setInterceptsMouseClicks (false, false);
    }
    // The notice picture is added later, in updateNoticeImage.
    addAndMakeVisible (*aboutImage);

    userGuideButton = std::make_unique<juce::TextButton> ("PDF");
    makeInvisibleButton (*userGuideButton, this);
    addAndMakeVisible (*userGuideButton);

    websiteLink = std::make_unique<WebsiteLink> (juce::String(), juce::URL (UpdateCheck::serverBase()));
    websiteLink->setColour (juce::HyperlinkButton::textColourId, grey.brighter (0.4f));
    websiteLink->setWantsKeyboardFocus (false);
    addAndMakeVisible (*websiteLink);

    makeInvisibleButton (*diagnosticsSwitch, this);
    addAndMakeVisible (*diagnosticsSwitch);

    // Switches start hidden with tag 0. A fade or initialiseFades makes them visible, and tag 0
    // gives an enlargement of 0 in layoutControls.
    auto makeSwitch = [this]
    {
        auto s = std::make_unique<On_Off_Push_Image_Button> (1);
        s->button->addListener (this);
        s->button->tag = 0;
        addChildComponent (*s);
        return s;
    };

    // The over state reuses the normal picture under a white overlay at overAlpha, and the down
    // state uses the pressed picture. The pictures rescale with the button and keep their
    // proportions.
    auto makeImageButton = [this] (PictureA::Name normal, PictureA::Name down, float overAlpha)
    {
        auto b = std::make_unique<juce::ImageButton>();
        b->addListener (this);
        b->setWantsKeyboardFocus (false);
        b->setImages (false,
                      true,
                      true,
                      images[normal],
                      1.0f,
                      {},
                      images[normal],
                      1.0f,
                      juce::Colours::white.withAlpha (overAlpha),
                      images[down],
                      1.0f,
                      {});
        addChildComponent (*b);
        return b;
    };

    updateCheckSwitch = makeSwitch();
    checkNowButton = makeImageButton (PictureA::checkNow, PictureA::checkNowPressed, 15.0f / 255.0f);

    versionLabel = std::make_unique<juce::Label> (juce::String(), "v " + ProductConstants::versionText);
    updateStatusLabel = std::make_unique<juce::Label> (juce::String(), "No Check");
    for (auto* label : {versionLabel.get(), updateStatusLabel.get()})
    {
        label->setColour (juce::Label::textColourId, grey);
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
    }
    addAndMakeVisible (*versionLabel);
    // The status label stays hidden until a fade or an update result shows it.
    addChildComponent (*updateStatusLabel);

    downloadButton = makeImageButton (PictureA::download, PictureA::downloadPressed, 0.1f);

    auto makeKnob = [this] (double low, double high, double interval, double value, float resetValue, bool centreSkew)
    {
        auto k = std::make_unique<Knob_KQ_Simple_Single> (processor, juce::String(), knobDragExtent, 0);
        k->setImage (images[PictureA::optionKnob], 0, 0, 0.49f);
        k->setMouseUpOption (resetValue);
        auto& inner = *k->knob;
        inner.setRange (low, high, interval);
        if (centreSkew)
        {
            // With centreSkew, value 1.0 sits at the middle of the knob's travel over the range
            // 0.8 to 2.0.
            inner.skewFromCentre = true;
            inner.centreValue = 1.0;
            inner.setSkewFactorFromMidPoint (1.0);
        }
        // The saved value, which the editor is built with, is no change to carry out; one off the
        // knob's steps or range is snapped, and that is carried out once like the user's change.
        const bool snapped = juce::NormalisableRange<double> (low, high, interval).snapToLegalValue (value) != value;
        inner.setValue (value, snapped ? juce::sendNotificationAsync : juce::dontSendNotification);
        inner.setStartAngle (-knobStartAngle);
        inner.setRotationRange (knobRotationRange);
        inner.addListener (this);
        addAndMakeVisible (*k);
        return k;
    };

    // The options are read once here; later changes arrive through the callbacks.
    const auto options = UserOptions::get();
    // Interval 0.0 leaves the weight knob continuous.
    sliderWeightKnob = makeKnob (0.8, 2.0, 0.0, options.Option_Slider_Weight, 1.0f, true);

    resetButton = makeSwitch();
    resetButton->setImages (images[PictureA::reset], images[PictureA::reset], images[PictureA::resetPressed], true);

    meterScaleKnob = makeKnob (-60.0, -10.0, 10.0, options.Option_Meter_Scale, -30.0f, false);

    clickSwitch = makeSwitch();
    animationSwitch = makeSwitch();
    rangeIndicator = makeSwitch();

    range5Button = std::make_unique<juce::TextButton>();
    range10Button = std::make_unique<juce::TextButton>();
    range30Button = std::make_unique<juce::TextButton>();
    for (auto* b : {range5Button.get(), range10Button.get(), range30Button.get()})
    {
        b->addListener (this);
        b->setWantsKeyboardFocus (false);
        addAndMakeVisible (*b);
    }

    // These five are invisible hotspots, and since none of them is in fadingSet they stay at alpha
    // 0.
    for (auto* c : std::initializer_list<juce::Component*>{range5Button.get(),
                                                           range10Button.get(),
                                                           range30Button.get(),
                                                           diagnosticsSwitch.get(),
                                                           userGuideButton.get()})
        c->setAlpha (0.0f);

    initialiseFades();
}

Menu_Section::~Menu_Section()
{
    // Animations are cancelled before the children they act on are destroyed.
    animator.cancelAllAnimations (false);
    for (auto* s :
         {updateCheckSwitch.get(), resetButton.get(), clickSwitch.get(), animationSwitch.get(), rangeIndicator.get()})
        s->button->removeListener (this);
    sliderWeightKnob->knob->removeListener (this);
    meterScaleKnob->knob->removeListener (this);
}

// The download button is left out because it is shown only once downloadUrl is set.
std::vector<juce::Component*> Menu_Section::fadingSet()
{
    return {backgroundLabel.get(),
            aboutImage.get(),
            noticeImage.get(),
            sliderWeightKnob.get(),
            resetButton.get(),
            updateCheckSwitch.get(),
            checkNowButton.get(),
            versionLabel.get(),
            updateStatusLabel.get(),
            meterScaleKnob.get(),
            clickSwitch.get(),
            animationSwitch.get(),
            rangeIndicator.get()};
}

void Menu_Section::initialiseFades()
{
    const bool off = animationsAreOff();
    for (auto* c : fadingSet())
    {
        c->setAlpha (off ? 1.0f : 0.0f);
        if (off)
            addAndMakeVisible (*c);
    }

    // The comma joins both calls under the same if. With fades on, the download button starts
    // transparent so a later fadeIn can reveal it.
    if (off && !downloadUrl.isEmpty())
        downloadButton->setAlpha (1.0f), addAndMakeVisible (*downloadButton);
    else if (!off)
        downloadButton->setAlpha (0.0f);
}

void Menu_Section::setSizeMode (int mode)
{
    // Mode 1 takes Layout::optionsYOffsetNormal and any other mode takes 0. The offset applies
    // from the next layoutControls.
    sizeMode = mode;
    yOffset = mode == 1 ? (int) Layout::optionsYOffsetNormal : 0;
}

void Menu_Section::layoutControls()
{
    const auto s = processor.currentUiScale;

    clickShieldTop->setBounds (scaled (Layout::optionsShieldTop, s, yOffset));
    clickShieldBottom->setBounds (scaled (Layout::optionsShieldBottom, s, yOffset));
    userGuideButton->setBounds (scaled (Layout::optionsUserGuide, s, yOffset));
    websiteLink->setBounds (scaled (Layout::optionsWebsite, s, yOffset));
    updateCheckSwitch->setBounds (
        picture (Layout::optionsUpdateCheckSwitch, images[PictureA::updateAuto], s, yOffset, 0.5f));
    checkNowButton->setBounds (picture (Layout::optionsCheckNow, images[PictureA::checkNow], s, yOffset, 0.5f));

    const auto labelFont = ProductConstants::captionFont().withHeight (Layout::optionsLabelFontHeight * s);
    versionLabel->setFont (labelFont);
    updateStatusLabel->setFont (labelFont);
    versionLabel->setBounds (scaled (Layout::optionsVersionLabel, s, yOffset));
    updateStatusLabel->setBounds (scaled (Layout::optionsStatusLabel, s, yOffset));
    // The download button is sized from the check-now picture.
    downloadButton->setBounds (picture (Layout::optionsDownload, images[PictureA::checkNow], s, yOffset, 0.5f));

    auto placeKnob = [&] (Knob_KQ_Simple_Single& k, const Layout::Point& at)
    {
        const auto half = s * 0.5f;
        // roundingOffset is added before each truncation.
        k.setBounds ((int) (at.x * s + roundingOffset),
                     (int) ((at.y + (float) yOffset) * s + roundingOffset),
                     (int) ((float) images[PictureA::optionKnob].getWidth() * half + roundingOffset),
                     (int) ((float) images[PictureA::optionKnob].getHeight() * half + roundingOffset));
        k.setScale (s);
    };
    placeKnob (*sliderWeightKnob, Layout::optionsWeightKnob);
    placeKnob (*meterScaleKnob, Layout::optionsMeterKnob);

    clickSwitch->setBounds (picture (Layout::optionsClickSwitch, images[PictureA::clickSingle], s, yOffset, 0.25f));
    animationSwitch->setBounds (
        picture (Layout::optionsAnimationSwitch, images[PictureA::animationOff], s, yOffset, 0.25f));
    for (auto* sw : {clickSwitch.get(), animationSwitch.get()})
        sw->button->enlargement = (float) sw->button->tag * s * 0.5f;

    rangeIndicator->setBounds (picture (Layout::optionsRangeIndicator, images[PictureA::range5db], s, yOffset, 0.5f));
    range5Button->setBounds (scaled (Layout::optionsRange5, s, yOffset));
    range10Button->setBounds (scaled (Layout::optionsRange10, s, yOffset));
    range30Button->setBounds (scaled (Layout::optionsRange30, s, yOffset));

    // The pictures follow the current options each time the layout runs.
    refreshUpdateCheckImage();
    refreshClickImage();
    refreshAnimationImage();
    refreshRangeImage();

    resetButton->setBounds (picture (Layout::optionsResetButton, images[PictureA::reset], s, yOffset, 0.5f));
    // The about and notice pictures and the diagnostics hotspot are placed by showAboutView, which
    // visibilityChanged also calls.
    showAboutView();
}

void Menu_Section::showAboutView()
{
    const auto s = processor.currentUiScale;
    const auto about = panelPicture();
    aboutImage->setImage (about, juce::RectanglePlacement::stretchToFit);
    aboutImage->setBounds (0,
                           (int) ((float) yOffset * s),
                           (int) ((float) about.getWidth() * 0.5f * s),
                           (int) ((float) about.getHeight() * 0.5f * s));

    updateNoticeImage();
    // One extra pixel is added to the height before truncation.
    noticeImage->setBounds ((int) (Layout::optionsNoticeImage.x * s),
                            (int) (((float) yOffset + Layout::optionsNoticeImage.y) * s),
                            (int) ((float) noticePicture.getWidth() * 0.5f * s),
                            (int) ((float) noticePicture.getHeight() * 0.5f * s + 1.0f));

    const auto& d = Layout::optionsDiagnosticsSwitch;
    diagnosticsSwitch->setBounds (
        (int) (d.x * s), (int) (((float) yOffset + d.y) * s), (int) (d.w * s), (int) (d.h * s));
}

void Menu_Section::updateNoticeImage()
{
    // The year is read on each call, so the notice can change while the editor stays open.
    noticePicture = noticePictureFor (noticeYearFor (currentYear()));
    noticeImage->setImage (noticePicture, juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible (*noticeImage);
}

void Menu_Section::refreshUpdateCheckImage()
{
    updateCheckSwitch->setImage (
        images[UserOptions::get().Option_Update_Check_OnOff ? PictureA::updateAuto : PictureA::updateManual], true);
}

void Menu_Section::refreshClickImage()
{
    clickSwitch->setImage (
        images[UserOptions::get().Option_Lumenite_Click ? PictureA::clickSingle : PictureA::clickDouble], true);
}

void Menu_Section::refreshAnimationImage()
{
    animationSwitch->setImage (
        images[UserOptions::get().Option_Anime_OnOff ? PictureA::animationOff : PictureA::animationOn], true);
}

void Menu_Section::refreshRangeImage()
{
    const auto range = UserOptions::get().Option_Change_Range;
    // Range 3 shows the 5 dB picture, range 2 the 10 dB one, and any other value the 30 dB one.
    rangeIndicator->setImage (images[range == 3   ? PictureA::range5db
                                     : range == 2 ? PictureA::range10db
                                                  : PictureA::range30db],
                              true);
    rangeIndicator->repaint();
}

void Menu_Section::bufferPanelImages()
{
    // Buffering is turned on once per panel.
    if (panelImagesBuffered)
        return;
    panelImagesBuffered = true;
    aboutImage->setBufferedToImage (true);
    noticeImage->setBufferedToImage (true);
}

// Callers set showRequested before the call, and the function acts on it.
void Menu_Section::toggleShown()
{
    if (animationsAreOff())
    {
        if (showRequested)
        {
            // Shown at once, even when an earlier fade-out left the children hidden.
            for (auto* c : fadingSet())
                c->setAlpha (1.0f), c->setVisible (true);
            if (!downloadUrl.isEmpty())
                downloadButton->setAlpha (1.0f), downloadButton->setVisible (true);
        }
        else if (isVisible())
        {
            // Hiding with fades off is immediate, and the polling timer stops as well.
            setVisible (false);
            stopTimer();
        }
        return;
    }

    if (showRequested)
    {
        for (auto* c : std::initializer_list<juce::Component*>{backgroundLabel.get(),
                                                               aboutImage.get(),
                                                               noticeImage.get(),
                                                               sliderWeightKnob.get(),
                                                               resetButton.get(),
                                                               updateCheckSwitch.get(),
                                                               versionLabel.get(),
                                                               checkNowButton.get(),
                                                               meterScaleKnob.get(),
                                                               clickSwitch.get(),
                                                               animationSwitch.get(),
                                                               rangeIndicator.get()})
            animator.fadeIn (c, shortFade);

        if (!downloadUrl.isEmpty())
        {
            // With an update pending, the status label and the download button fade in more slowly
            // than the rest.
            animator.fadeIn (updateStatusLabel.get(), resultFade);
            animator.fadeIn (downloadButton.get(), resultFade);
        }
        else
            animator.fadeIn (updateStatusLabel.get(), shortFade);
        return;
    }

    // Each control fades out with its own duration. timerCallback, while running, hides the panel
    // once the animator is done.
    const std::pair<juce::Component*, int> order[] = {{backgroundLabel.get(), longFade},
                                                      {noticeImage.get(), longFade},
                                                      {sliderWeightKnob.get(), shortFade},
                                                      {resetButton.get(), shortFade},
                                                      {updateCheckSwitch.get(), shortFade},
                                                      {checkNowButton.get(), shortFade},
                                                      {versionLabel.get(), longFade},
                                                      {updateStatusLabel.get(), longFade},
                                                      {downloadButton.get(), shortFade},
                                                      {meterScaleKnob.get(), shortFade},
                                                      {clickSwitch.get(), shortFade},
                                                      {animationSwitch.get(), shortFade},
                                                      {rangeIndicator.get(), shortFade},
                                                      {aboutImage.get(), longFade}};
    for (const auto& [c, ms] : order)
        animator.fadeOut (c, ms);
}

void Menu_Section::timerCallback()
{
    // A fade-out hides the background behind a proxy; once the animator is done the panel goes.
    const bool backgroundGone = !backgroundLabel->isVisible() || backgroundLabel->getAlpha() == 0.0f;
    if (!animator.isAnimating() && backgroundGone && isVisible())
    {
        setVisible (false);
        stopTimer();
        return;
    }

    // A result that arrives while the panel is open shows without a mouse event.
    if (updateResult().status != lastStatus)
        repaint();
}

// paint draws nothing itself; it only serves as the hook that checks for an update result.
void Menu_Section::paint (juce::Graphics&) { showUpdateResult(); }

void Menu_Section::showUpdateResult()
{
    const auto result = updateResult();
    // lastStatus is recorded first, so timerCallback stops repainting for a status that has
    // already been seen.
    lastStatus = result.status;

    // Once a download link is held, or a start is pending, the shown result no longer changes.
    if (!downloadUrl.isEmpty() || updateStartPending.load())
        return;

    switch (result.status)
    {
        case UpdateCheck::newerVersion:
            // The download button later opens this link.
            downloadUrl = juce::URL (result.downloadLink);
            updateStatusLabel->setAlpha (0.0f);
            updateStatusLabel->setColour (juce::Label::textColourId, orange);
            updateStatusLabel->setText ("v " + result.latestVersion, juce::dontSendNotification);
            if (animationsAreOff())
            {
                for (auto* c : std::initializer_list<juce::Component*>{downloadButton.get(), updateStatusLabel.get()})
                    c->setAlpha (1.0f), addAndMakeVisible (*c);
            }
            else
            {
                animator.fadeIn (updateStatusLabel.get(), resultFade);
                animator.fadeIn (downloadButton.get(), resultFade);
            }
            // updateAvailable is set only in this case.
            updateAvailable = true;
            break;
        case UpdateCheck::noConnection:
            updateStatusLabel->setColour (juce::Label::textColourId, orange);
            updateStatusLabel->setText ("No Internet Connect", juce::dontSendNotification);
            break;
        case UpdateCheck::upToDate:
            updateStatusLabel->setColour (juce::Label::textColourId, grey);
            updateStatusLabel->setText ("No New Update", juce::dontSendNotification);
            break;
        default:
            break;
    }
}

void Menu_Section::buttonClicked (juce::Button* button)
{
    // A separate if, not part of the else chain, though the userGuideButton matches none of the
    // later tests.
    if (button == userGuideButton.get())
        openUserGuide();

    if (button == clickSwitch->button.get())
    {
        UserOptions::update ([] (UserOptions::Values& v) { v.Option_Lumenite_Click = !v.Option_Lumenite_Click; });
        refreshClickImage();
        clickOptionChanged = true;
    }
    else if (button == animationSwitch->button.get())
    {
        UserOptions::update ([] (UserOptions::Values& v) { v.Option_Anime_OnOff = !v.Option_Anime_OnOff; });
        refreshAnimationImage();
        animationOptionChanged = true;
    }
    else if (button == range5Button.get() || button == range10Button.get() || button == range30Button.get())
    {
        // The 5 dB button stores 3, the 10 dB button 2 and the 30 dB button 1, matching
        // refreshRangeImage.
        const int range = button == range5Button.get() ? 3 : button == range10Button.get() ? 2 : 1;
        UserOptions::update ([range] (UserOptions::Values& v) { v.Option_Change_Range = range; });
        refreshRangeImage();
        rangeOptionChanged = true;
    }
    else if (button == updateCheckSwitch->button.get())
    {
        UserOptions::update ([] (UserOptions::Values& v)
                             { v.Option_Update_Check_OnOff = !v.Option_Update_Check_OnOff; });
        refreshUpdateCheckImage();
        updateCheckOptionChanged = true;
    }
    else if (button == checkNowButton.get())
    {
        // The check runs on the checker's own thread; a click during a check changes nothing.
        LatestVersionCheckerAndUpdater::getInstance()->requestCheck();
        // Clearing the pending flag lets showUpdateResult act on the result, and the 100 ms timer
        // repaints when the status changes.
        updateStartPending = false;
        startTimer (100);
    }
    else if (button == downloadButton.get())
    {
        if (!downloadUrl.isEmpty())
            Platform::openWebLink (downloadUrl);
    }
    else if (button == resetButton->button.get())
    {
        // Resetting turns the click option off, clears Option_Anime_OnOff so the fades come back,
        // and sets range 1 for 30 dB. The knobs and the update-check option are left as they are.
        UserOptions::update (
            [] (UserOptions::Values& v)
            {
                v.Option_Lumenite_Click = false;
                v.Option_Anime_OnOff = false;
                v.Option_Change_Range = 1;
            });
        refreshClickImage();
        refreshAnimationImage();
        refreshRangeImage();
        clickSwitch->repaint();
        animationSwitch->repaint();
        resetRequested = true;
    }
    else if (button == diagnosticsSwitch.get())
    {
        // Diagnostics turn on only while the cached bypass parameter is set.
        if (processor.parameterCache.bypass.load())
            processor.diagnosticsEnabled = true;
    }
}

void Menu_Section::sliderValueChanged (juce::Slider* slider)
{
    if (slider == sliderWeightKnob->knob.get())
    {
        const auto value = slider->getValue();
        UserOptions::update ([value] (UserOptions::Values& v) { v.Option_Slider_Weight = value; });
        sliderWeightChanged = true;
    }
    else if (slider == meterScaleKnob->knob.get())
    {
        // The meter scale is stored as a float and the slider weight as a double.
        const auto value = (float) slider->getValue();
        UserOptions::update ([value] (UserOptions::Values& v) { v.Option_Meter_Scale = value; });
        meterScaleChanged = true;
    }
}

void Menu_Section::mouseUp (const juce::MouseEvent& event)
{
    // Only a release over the background itself closes; the panel also hears its children's
    // events (twice for its own), which this test tolerates.
    const auto at = event.getEventRelativeTo (this).position.toInt();
    if (getComponentAt (at) == backgroundLabel.get())
    {
        // Clearing the request makes toggleShown fade the panel out, or hide it at once when fades
        // are off.
        showRequested = false;
        toggleShown();
    }
}

void Menu_Section::visibilityChanged()
{
    // Hiding the panel unfreezes the meters.
    if (isVisible())
        showAboutView();
    else
        processor.metersFrozen = false;
}

// The background fills the panel, so any point without a child that takes clicks lands on it.
void Menu_Section::resized() { backgroundLabel->setBounds (getLocalBounds()); }
