/*
 * Declares the overlay that asks before a user preset is deleted. It keeps the target path in one
 * string, owns each child control through a unique pointer, and reports a deletion to registered
 * Listener objects through presetDeleted. The three public flags are state that other code can
 * read and set. ComponentAnimator is what fades the controls, and the Timer base supplies
 * timerCallback.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KQ_Plugin_Template;

// The overlay that confirms deleting a user preset: a darkened background, the dialog picture
// with the preset's name, and Cancel and Delete buttons. Only a regular file directly inside the
// user preset folder is ever deleted. Message thread only.
class DeleteSection : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    // Receives a call after a deletion, with the path that was deleted.
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void presetDeleted (juce::String path) = 0;
    };

    explicit DeleteSection (KQ_Plugin_Template& processor);
    ~DeleteSection() override;

    // Only stores the path; nothing is checked or deleted here.
    void setPath (const juce::String& path) { targetPath = path; }
    const juce::String& getPath() const noexcept { return targetPath; }

    void layoutControls();
    void toggleShown();
    void applyAnimationOption();
    void bufferPicture();
    // A listener that is already registered is not added a second time.
    void addListener (Listener* l) { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) { listeners.removeFirstMatchingValue (l); }

    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}
    void timerCallback() override;

    // Each accessor dereferences its unique pointer, so the child must be created before it is
    // called.
    juce::Button& getCancelButton() noexcept { return *cancelButton; }
    juce::Button& getConfirmButton() noexcept { return *confirmButton; }
    juce::Label& getNameLabel() noexcept { return *patchNameLabel; }
    juce::Component& getDialogImage() noexcept { return *dialogImage; }
    juce::Component& getBackground() noexcept { return *backgroundLabel; }

    bool childrenReady = false;
    bool pictureBuffered = false;
    bool showRequested = false;

private:
    void setUpChildren();
    // Returns a fixed set of exactly five child pointers.
    std::array<juce::Component*, 5> fadingSet();

    KQ_Plugin_Template& processor;
    juce::String targetPath;
    std::unique_ptr<juce::ImageButton> cancelButton, confirmButton;
    juce::Array<Listener*> listeners;
    std::unique_ptr<juce::Label> patchNameLabel;
    std::unique_ptr<juce::ImageComponent> dialogImage;
    std::unique_ptr<juce::Label> backgroundLabel;
    juce::ComponentAnimator animator;
    // Pixel sizes that stay 0 until code elsewhere sets them.
    int dialogWidth = 0, dialogHeight = 0, confirmWidth = 0, confirmHeight = 0, cancelWidth = 0, cancelHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeleteSection)
};
