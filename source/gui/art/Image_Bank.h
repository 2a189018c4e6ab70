#pragma once

#include "ArtManifest.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// The banks' member names (ArtManifest), as the editor's code spells them.
namespace PictureA = ArtManifest::PictureA;
namespace PictureB = ArtManifest::PictureB;

// The editor's pictures of one bank, decoded from the embedded PNG data in manifest order.
// Member n of `images` is picture n of the bank (An, Bn); the bank is indexed by its pictures'
// names. Every copy goes through JUCE's image cache, keyed by the resource's address: the first
// bank in the process decodes, later ones share the pixels. A picture that does not decode leaves
// a null member.
template <ArtManifest::Bank bank, typename Name, std::size_t count>
struct PictureBank
{
    PictureBank();
    ~PictureBank();

    static constexpr int size = (int) count;

    const juce::Image& operator[] (Name n) const { return images[(size_t) n]; }

    std::array<juce::Image, count> images;
};

// The two banks, built in Image_Bank.cpp.
using Image_Bank = PictureBank<ArtManifest::Bank::imageBank, PictureA::Name, ArtManifest::imageBankSize>;
using Image_Bank_2 = PictureBank<ArtManifest::Bank::imageBank2, PictureB::Name, ArtManifest::imageBank2Size>;
extern template struct PictureBank<ArtManifest::Bank::imageBank, PictureA::Name, ArtManifest::imageBankSize>;
extern template struct PictureBank<ArtManifest::Bank::imageBank2, PictureB::Name, ArtManifest::imageBank2Size>;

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
