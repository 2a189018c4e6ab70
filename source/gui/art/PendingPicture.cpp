/*
 * Stands in for a picture's pixels until another thread delivers them. `arrive` stores the decoded
 * image once under the mutex and wakes any waiters. Every pixel access goes through `pixels()`,
 * which blocks until arrival, fixes a mismatched result and then publishes it for lock-free reads.
 */
#include "PendingPicture.h"

#include "gui/layers/LargePictures.h"

PendingPicture::PendingPicture (juce::Image::PixelFormat format, int w, int h)
    : juce::ImagePixelData (format, w, h)
{
    userData.set ("originalImageHadAlpha", format == juce::Image::ARGB);
}

void PendingPicture::arrive (juce::Image picture)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // A second arrival is dropped, so readers never see the first picture replaced.
        if (arrived)
            return;
        decoded = std::move (picture);
        arrived = true;
    }
    arrival.notify_all();
}

juce::ImagePixelData& PendingPicture::pixels()
{
    if (auto* p = usable.load (std::memory_order_acquire))
        return *p;
    std::unique_lock<std::mutex> lock (mutex);
    arrival.wait (lock, [this] { return arrived; });
    // Layouts were built from the promised shape, so a null or mismatched result becomes a
    // transparent image of that shape. For example, a promised 100x50 ARGB that decodes as RGB
    // becomes a clear 100x50 ARGB image.
    if (decoded.isNull() || decoded.getFormat() != pixelFormat || decoded.getWidth() != width ||
        decoded.getHeight() != height)
        decoded = juce::Image (pixelFormat, width, height, true, LargePictureType());
    // Published only after the check, so threads that see a non-null pointer skip the lock and the
    // check.
    usable.store (decoded.getPixelData(), std::memory_order_release);
    return *decoded.getPixelData();
}

std::unique_ptr<juce::LowLevelGraphicsContext> PendingPicture::createLowLevelContext()
{
    auto context = pixels().createLowLevelContext();
    sendDataChangeMessage();
    return context;
}

void PendingPicture::initialiseBitmapData (juce::Image::BitmapData& bitmap,
                                           int x,
                                           int y,
                                           juce::Image::BitmapData::ReadWriteMode mode)
{
    pixels().initialiseBitmapData (bitmap, x, y, mode);
    // Only writable access announces a change, so plain reads do not notify listeners.
    if (mode != juce::Image::BitmapData::readOnly)
        sendDataChangeMessage();
}

juce::ImagePixelData::Ptr PendingPicture::clone() { return pixels().clone(); }

std::unique_ptr<juce::ImageType> PendingPicture::createType() const { return std::make_unique<LargePictureType>(); }
