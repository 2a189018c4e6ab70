#pragma once

#include "ArtManifest.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's pictures, decoded from the embedded PNG data in manifest order. Member n of
// `images` is picture n of its bank (An, Bn). Every copy goes through JUCE's image cache, keyed
// by the resource's address: the first bank in the process decodes, later ones share the pixels.
// A picture that does not decode leaves a null member.
struct Image_Bank
{
    Image_Bank();
    ~Image_Bank();

    static constexpr int size = (int) ArtManifest::imageBankSize;

    // Members that code names.
    static constexpr int meterScaleFloor10 = ArtManifest::meterScaleOverlayFloor10;
    static constexpr int meterScaleFloor30 = ArtManifest::meterScaleOverlayForFloor (-30);
    static constexpr int meterScaleFloor60 = ArtManifest::meterScaleOverlayFloor60;
    static constexpr int optionKnob = 44;

    const juce::Image& operator[] (int n) const { return images[(size_t) n]; }

    std::array<juce::Image, ArtManifest::imageBankSize> images;
};

struct Image_Bank_2
{
    Image_Bank_2();
    ~Image_Bank_2();

    static constexpr int size = (int) ArtManifest::imageBank2Size;

    // Members that code names.
    static constexpr int thresholdStrip = 74;
    static constexpr int attackGrey = 78;
    static constexpr int releaseGrey = 79;
    static constexpr int preampMixStrip = 84;
    static constexpr int noiseFill = 116;

    const juce::Image& operator[] (int n) const { return images[(size_t) n]; }

    std::array<juce::Image, ArtManifest::imageBank2Size> images;
};

namespace ArtImages
{
// The embedded bytes of a manifest entry (nullptr and 0 when the resource is missing). The
// lookups are resolved once per process.
struct Resource
{
    const void* data = nullptr;
    size_t size = 0;
};
Resource resourceFor (ArtManifest::Bank bank, int member);

// Decodes through the image cache, keyed by the data's address (as ImageCache::getFromMemory
// keys it): a null image when the bytes
// are not a picture.
juce::Image decode (const void* data, size_t size);

// One of the editor's own pictures (ArtManifest::editor), through the image cache.
juce::Image editorPicture (int index);
} // namespace ArtImages
