/*
 * Runs a pop-up chooser for one choice parameter. A hidden combo box, attached to the parameter,
 * holds the selection; the mode button shows the current mode's picture, and the choice buttons
 * fly between a collapse point and open positions taken from the layout table. openPopup and close
 * set openRequested and call togglePopup, which starts fades and moves; paint later puts back the
 * normal pictures once buttons stop, and hides the selector when a closing has ended. resized must
 * run before an animated opening, because layoutModeButtons fills openingTargets and the collapse
 * point. The transparent catcher labels forward their mouse events to the handlers here, which
 * close the pop-up.
 */
#include "ModeSelector.h"

#include "core/PluginProcessor.h"
#include "core/ProductConstants.h"
#include "core/UserSettings.h"
#include "gui/layout/LayoutTable.h"

namespace
{
// The choice buttons and the mode button draw their pictures in the button's bounds.
constexpr int choicePaintMode = 2;

// When this option is true, every opening and closing happens at once, with no animation.
bool animationsOff() { return UserOptions::get().Option_Anime_OnOff; }

std::unique_ptr<juce::Label> catcherLabel()
{
    auto label = std::make_unique<juce::Label>();
    // Zero alpha: the label draws nothing but still receives mouse events for the catchers.
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00FFFFFFu));
    return label;
}
} // namespace

ModeSelector::ModeSelector (KQ_Plugin_Template& p, const ModeSelectorTable& selectorTable)
    : table (selectorTable)
    , modeBox (std::make_unique<juce::ComboBox>())
    , processor (p)
{
    // Every per-mode vector and std::array is indexed by k - 1, so the mode count must fit them.
    jassert (table.modes >= 1 && table.modes <= ModeSelectorTable::maxModes);
    openingTargets.resize ((size_t) table.modes);
    imagePending.resize ((size_t) table.modes, false);

    topCatcher = catcherLabel();
    leftCatcher = catcherLabel();
    rightCatcher = catcherLabel();
    panelCatcher = catcherLabel();
    for (auto* catcher : {topCatcher.get(), leftCatcher.get(), rightCatcher.get(), panelCatcher.get()})
        catcher->addMouseListener (this, true);
    dimPanel = std::make_unique<juce::Label>();
    dimPanel->setColour (juce::Label::backgroundColourId, ProductConstants::labelBackgroundColour);

    panelImage = std::make_unique<juce::ImageComponent>();
    panelImage->setImage (images[table.panelImage], juce::RectanglePlacement::stretchToFit);
    panelImage->setInterceptsMouseClicks (false, false);

    const auto makeButton = [this]
    {
        auto button = std::make_unique<On_Off_Push_Image_Button> (choicePaintMode);
        button->addMouseListener (this, true);
        // Clicks on the inner button arrive in buttonClicked.
        button->button->addListener (this);
        return button;
    };
    modeButton = makeButton();
    // Each choice starts with its picture, so a pop-up opened without animation shows them.
    for (int k = 1; k <= table.modes; ++k)
    {
        choiceButtons.push_back (makeButton());
        choiceButtons.back()->setStripImage (normalImage (k), fitPicture);
    }

    // Items get IDs from 1, so box ID k is choice k; if the parameter is not a choice parameter
    // the box stays empty and getSelectedId returns 0.
    if (auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (table.parameterID)))
        modeBox->addItemList (parameter->choices, 1);
    // Created after the items exist, so the attachment can select the parameter's current value at
    // once.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        processor.apvts, table.parameterID, *modeBox);
    modeBox->addListener (this);

    mode = modeBox->getSelectedId();
    updateModeImage();

    addAndMakeVisible (*dimPanel);
    for (auto* catcher : {topCatcher.get(), leftCatcher.get(), rightCatcher.get(), panelCatcher.get()})
        addAndMakeVisible (*catcher);
    // Children added later are drawn on top, so adding in stacking order (bottom to top) sets the
    // overlap; stacking holds numbers from 1, hence the minus one.
    for (int i = 0; i < table.modes; ++i)
        addAndMakeVisible (*choiceButtons[(size_t) table.stacking[(size_t) i] - 1]);
    // The panel picture and the mode button are added last so they lie above the choice buttons;
    // the panel picture lets clicks through.
    addAndMakeVisible (*panelImage);
    addAndMakeVisible (*modeButton);
}

ModeSelector::~ModeSelector()
{
    // false: running animations stop where they are rather than jumping to their end.
    animator.cancelAllAnimations (false);
    // Listeners and the attachment are removed while the box and the buttons still exist.
    modeBox->removeListener (this);
    attachment.reset();
    for (auto& button : choiceButtons)
        button->button->removeListener (this);
    modeButton->button->removeListener (this);
}

float ModeSelector::scale() const { return processor.currentUiScale; }

// Example: base 10.5 at scale 1.25 gives 13.125, so 13.
int ModeSelector::t (float base) const { return (int) (base * scale()); }

// Choice k maps to picture firstNormal + (k - 1); choice 3 is firstNormal + 2.
const juce::Image& ModeSelector::normalImage (int button) const { return images[table.firstNormal + (button - 1)]; }

const juce::Image& ModeSelector::hoverImage (int button) const { return images[table.firstHover + (button - 1)]; }

const juce::Image& ModeSelector::animationImage (int button) const
{
    return images[table.firstAnimation + (button - 1)];
}

//==============================================================================
void ModeSelector::resized()
{
    const auto row = (size_t) table.layoutRow;
    const auto& catchers = Layout::selectorCatchers[row];
    const auto& place = Layout::selectors[row];
    // yOffset is taken off in base units before scaling: base 300, offset 40, scale 2 gives 520.
    const auto y = [this] (float base) { return t (base - (float) yOffset); };
    const auto s = (double) scale();

    // A negative y places the top catcher at the editor's top even though this component sits
    // yOffset lower.
    topCatcher->setBounds (0, -t ((float) yOffset), t (Layout::editorWidth), t (Layout::selectorTopCatcherHeight));
    leftCatcher->setBounds (
        0, y (Layout::selectorSideCatcherY), t (catchers.leftWidth), t (Layout::selectorSideCatcherHeight));
    rightCatcher->setBounds (t (catchers.rightX),
                             y (Layout::selectorSideCatcherY),
                             t (catchers.rightWidth),
                             t (Layout::selectorSideCatcherHeight));
    panelCatcher->setBounds (t (catchers.panelX),
                             y (Layout::selectorPanelCatcherY),
                             t (catchers.panelWidth),
                             t (Layout::selectorPanelCatcherHeight));
    dimPanel->setBounds (0, y (Layout::selectorDimY), getWidth(), t (Layout::selectorDimHeight));

    const auto& panel = images[table.panelImage];
    // Pictures are shown at half their pixel size times the scale; the extra pixel keeps
    // truncation from leaving the stretched panel short.
    panelImage->setBounds (t (place.panelImageX),
                           y (Layout::selectorPanelImageY),
                           (int) (panel.getWidth() * 0.5 * s + 1.0),
                           (int) (panel.getHeight() * 0.5 * s + 1.0));

    const auto& first = images[table.modeImages[0]];
    // The mode button takes its size from mode 1's picture, with no extra pixel.
    modeButton->setBounds (t (Layout::modeButtonX[row]),
                           y (Layout::modeButtonY),
                           (int) (first.getWidth() * 0.5 * s),
                           (int) (first.getHeight() * 0.5 * s));

    layoutModeButtons();
}

// Nothing is laid out here; a later resized applies the offset.
void ModeSelector::setYOffset (int offset) { yOffset = offset; }

void ModeSelector::layoutModeButtons()
{
    const auto& place = Layout::selectors[(size_t) table.layoutRow];
    collapsedX = t (place.collapseX);
    collapsedY = t (Layout::selectorCollapseY - (float) yOffset);
    // With animations off, the buttons go straight to their open places fully opaque; otherwise
    // they wait, invisible, at the collapse point for togglePopup.
    const auto immediate = animationsOff();
    const auto alpha = immediate ? 1.0f : 0.0f;

    for (int k = 1; k <= table.modes; ++k)
    {
        auto& button = *choiceButtons[(size_t) k - 1];
        // Square buttons: the side is the normal picture's width times half the scale.
        const auto side = (int) ((float) normalImage (k).getWidth() * (scale() * 0.5f));
        const auto& open = place.open[(size_t) k - 1];
        button.setAlpha (alpha);
        if (immediate)
            button.setBounds (t (open.x), t (open.y - (float) yOffset), side, side);
        else
            button.setBounds (collapsedX, collapsedY, side, side);

        // Target is the current bounds moved by the scaled distance from the collapse point to the
        // open place: collapseX 100, open.x 160, scale 1 moves 60 pixels right.
        openingTargets[(size_t) k - 1] =
            button.getBounds().translated (t (open.x - place.collapseX), t (open.y - Layout::selectorCollapseY));
    }

    panelImage->setAlpha (alpha);
    dimPanel->setAlpha (alpha);
    // Without animations nothing else makes these visible.
    if (immediate)
    {
        panelImage->setVisible (true);
        dimPanel->setVisible (true);
        for (auto& button : choiceButtons)
            button->setVisible (true);
    }
}

//==============================================================================
void ModeSelector::togglePopup()
{
    if (openRequested)
    {
        processor.popupOpen = true;
        // Buttons take clicks only while open; the closing branch turns this off so collapsing
        // buttons ignore clicks.
        for (auto& button : choiceButtons)
            button->setInterceptsMouseClicks (true, true);
        // layoutModeButtons has already shown everything in its final place.
        if (animationsOff())
            return;

        for (int k = 1; k <= table.modes; ++k)
        {
            // In flight the buttons show animation pictures; imagePending asks paint to restore
            // the normal picture once each stops.
            choiceButtons[(size_t) k - 1]->setStripImage (animationImage (k), fitPicture);
            imagePending[(size_t) k - 1] = true;
        }
        animator.fadeIn (dimPanel.get(), 130);
        animator.fadeIn (panelImage.get(), 100);
        // true animates a snapshot proxy in the button's place; speeds 1.0 at start and end keep
        // the motion even; each button has its own duration from the table.
        for (int k = 1; k <= table.modes; ++k)
            animator.animateComponent (choiceButtons[(size_t) k - 1].get(),
                                       openingTargets[(size_t) k - 1],
                                       1.0f,
                                       table.openingMs[(size_t) k - 1],
                                       true,
                                       1.0,
                                       1.0);
        return;
    }

    processor.popupOpen = false;
    processor.metersFrozen = false;
    for (auto& button : choiceButtons)
        button->setInterceptsMouseClicks (false, false);
    // Without animations closing simply hides the whole selector; visibilityChanged then unfreezes
    // the meters.
    if (animationsOff())
    {
        if (isVisible())
            setVisible (false);
        return;
    }

    for (int k = 1; k <= table.modes; ++k)
    {
        // Closing buttons keep the animation picture and nothing is pending, since they end at
        // zero alpha.
        choiceButtons[(size_t) k - 1]->setStripImage (animationImage (k), fitPicture);
        imagePending[(size_t) k - 1] = false;
    }
    animator.fadeOut (dimPanel.get(), 190);
    animator.fadeOut (panelImage.get(), 190);
    const auto side = t (Layout::selectorCollapsedSide);
    // Buttons shrink into a square of the collapsed side at the collapse point while fading to
    // zero alpha.
    collapsedBounds = {collapsedX, collapsedY, side, side};
    for (int k = 1; k <= table.modes; ++k)
        animator.animateComponent (choiceButtons[(size_t) k - 1].get(),
                                   collapsedBounds,
                                   0.0f,
                                   table.closingMs[(size_t) k - 1],
                                   true,
                                   1.0,
                                   1.0);
}

void ModeSelector::close()
{
    // Runs even when already closed, clearing the flags and restarting the closing again.
    openRequested = false;
    togglePopup();
}

void ModeSelector::openPopup()
{
    // The selector must be showing before its children can appear or animate.
    if (!isVisible())
        setVisible (true);
    openRequested = true;
    togglePopup();
}

bool ModeSelector::closeFirstVisible (std::initializer_list<ModeSelector*> selectors)
{
    // Order sets priority; null entries are skipped.
    for (auto* selector : selectors)
        if (selector != nullptr && selector->isVisible())
        {
            selector->close();
            return true;
        }
    return false;
}

bool ModeSelector::syncModeWithBox()
{
    // getSelectedId is 0 when the box has no selection, which differs from any valid mode.
    if (mode == modeBox->getSelectedId())
        return false;
    mode = modeBox->getSelectedId();
    updateModeImage();
    return true;
}

// Nothing to draw: each paint finishes what the animations left to do.
void ModeSelector::paint (juce::Graphics&)
{
    for (int k = 1; k <= table.modes; ++k)
    {
        auto& button = *choiceButtons[(size_t) k - 1];
        // Runs in paint, so restoring the normal picture waits for a repaint after the button's
        // animation ends.
        if (imagePending[(size_t) k - 1] && !animator.isAnimating (&button))
        {
            button.setStripImage (normalImage (k), fitPicture);
            imagePending[(size_t) k - 1] = false;
        }
    }

    const auto& collapse = Layout::selectors[(size_t) table.layoutRow].collapseX;
    const auto probeX = (float) choiceButtons[(size_t) table.probeButton - 1]->getX();
    // A closing has ended when the probe button is back within 3 base units of the collapse point
    // (collapseX 100 at scale 2 gives below 206 pixels) or the dim panel has faded to zero.
    if (!animator.isAnimating() && (probeX < (collapse + 3.0f) * scale() || dimPanel->getAlpha() == 0.0f))
    {
        // Laid out afresh while open (a resize, or animations switched back on): the pop-up
        // ends here, so nothing may keep believing it open (the preset bar pauses while
        // popupOpen is set).
        if (openRequested)
        {
            openRequested = false;
            processor.popupOpen = false;
            for (auto& button : choiceButtons)
                button->setInterceptsMouseClicks (false, false);
        }
        if (isVisible())
            setVisible (false);
    }
}

void ModeSelector::refreshHoverImages()
{
    for (int k = 1; k <= table.modes; ++k)
    {
        // A button still in flight keeps its animation picture.
        if (imagePending[(size_t) k - 1])
            continue;
        auto& button = *choiceButtons[(size_t) k - 1];
        if (button.button->isMouseOver (false))
        {
            button.setStripImage (hoverImage (k), fitPicture);
            hoverRepaint = true;
        }
        else
            button.setStripImage (normalImage (k), fitPicture);
    }

    // Hovering the panel or the mode button also repaints, which drives paint's clean-up.
    if (panelCatcher->isMouseOver (false) || modeButton->button->isMouseOver (false))
        hoverRepaint = true;

    if (hoverRepaint)
    {
        for (auto& button : choiceButtons)
            button->repaint();
        hoverRepaint = false;
    }
}

void ModeSelector::updateModeImage()
{
    // A mode outside 1..modes, such as 0 from an empty box, leaves the picture as it is.
    if (mode >= 1 && mode <= table.modes)
    {
        modeButton->setStripImage (images[table.modeImages[(size_t) mode - 1]], fitPicture);
        // Only a real choice reaches the audio path: a box without a selection has mode 0.
        if (table.setsAnalogFlavor)
            processor.setAnalogFlavor (mode - 1);
    }
    modeButton->repaint();
    // Set even when the picture did not change.
    modeImageChanged = true;
}

//==============================================================================
void ModeSelector::mouseEnter (const juce::MouseEvent&)
{
    // Entering the top or a side catcher closes the pop-up.
    if (topCatcher->isMouseOver (false) || leftCatcher->isMouseOver (false) || rightCatcher->isMouseOver (false))
        close();
    refreshHoverImages();
}

void ModeSelector::mouseDown (const juce::MouseEvent&)
{
    // A press on the empty panel area closes; presses on the buttons do not.
    if (panelCatcher->isMouseButtonDown (false))
        close();
}

void ModeSelector::mouseUp (const juce::MouseEvent&)
{
    // With this option any mouse release in the selector or its children closes it, a choice click
    // included.
    if (UserOptions::get().Option_Lumenite_Click)
        close();
}

void ModeSelector::mouseDoubleClick (const juce::MouseEvent&) { close(); }

void ModeSelector::visibilityChanged()
{
    // Every show or hide re-reads the mode from the box.
    if (!isVisible())
        processor.metersFrozen = false;
    mode = modeBox->getSelectedId();
}

void ModeSelector::buttonClicked (juce::Button* clicked)
{
    if (clicked == modeButton->button.get())
    {
        // The mode button keeps the box's current choice and only closes.
        mode = modeBox->getSelectedId();
        modeChosen = true;
        close();
        return;
    }

    for (int k = 1; k <= table.modes; ++k)
        if (clicked == choiceButtons[(size_t) k - 1]->button.get())
        {
            // Async: comboBoxChanged arrives later from the message loop, so mode is set now to be
            // right meanwhile; the pop-up stays open.
            modeBox->setSelectedId (k, juce::sendNotificationAsync);
            mode = k;
            modeChosen = true;
            return;
        }
}

// The box changes after a choice click and after every host, preset or undo change of the
// parameter; taking the box's ID first keeps the picture (and the Analog flavour) from being
// set back to the previous mode.
void ModeSelector::comboBoxChanged (juce::ComboBox*)
{
    mode = modeBox->getSelectedId();
    updateModeImage();
}
