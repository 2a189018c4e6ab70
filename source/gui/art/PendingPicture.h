#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

// A picture whose pixels another thread is still decoding. Its size and format are known from the
// start, so it can be handed out, laid out and kept before it is there; whatever reads or draws
// its pixels first waits until the decoded picture has arrived, and from then on reads and draws
// that picture's pixels.
class PendingPicture : public juce::ImagePixelData
{
public:
    PendingPicture (juce::Image::PixelFormat, int width, int height);

    // Hands over the decoded picture, once, from any thread. One that is null or of another shape
    // (data that did not decode as its header promised) arrives as a clear picture of this shape.
    void arrive (juce::Image decoded);

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    void initialiseBitmapData (juce::Image::BitmapData&, int x, int y, juce::Image::BitmapData::ReadWriteMode) override;
    juce::ImagePixelData::Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;

private:
    // The decoded pixels, waited for.
    juce::ImagePixelData& pixels();

    std::mutex mutex;
    std::condition_variable arrival;
    bool arrived = false;
    juce::Image decoded;
    // The decoded pixels once a reader has checked them: read without the lock from then on.
    std::atomic<juce::ImagePixelData*> usable{nullptr};

    JUCE_DECLARE_NON_COPYABLE (PendingPicture)
};
