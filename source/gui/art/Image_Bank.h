#pragma once

#include "ArtManifest.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// The banks' member names (ArtManifest), as the editor's code spells them.
namespace PictureA = ArtManifest::PictureA;
namespace PictureB = ArtManifest::PictureB;

// The editor's pictures of one bank, decoded from the embedded PNG data in manifest order.
// Member n of `images` is picture n of the bank (An, Bn); the bank is indexed by its pictures'
// names. The pictures are decoded once per process, both banks at once in the background (see
// ArtImages::startDecoding), and kept: every copy of a bank shares their pixels. A picture that does
// not decode is clear, or null when not even its header can be read.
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

// Starts decoding every member of both banks and the listed pictures of the editor's own
// (ArtManifest::editor indices) that are not decoded yet, the largest first, on helper threads in
// the background (half the cores), and returns at once: the pictures are handed out at once as
// pending pictures of their final size, whose pixels wait for their decode when first read or
// drawn. The pictures stay decoded until JUCE shuts down, so a later call decodes nothing. A bank
// calls it when it is made; the editor calls it first, with its own pictures that the opening
// shows, so that the decoding runs while the host builds and shows the editor's window.
void startDecoding (const std::vector<int>& editorPictures = {});

// Returns when every picture started so far is decoded.
void finishDecoding();

// One picture of the manifest, decoded once per process (a null image for a member out of range).
juce::Image picture (ArtManifest::Bank bank, int member);

// One of the editor's own pictures (ArtManifest::editor).
juce::Image editorPicture (int index);

// Embedded picture bytes are decoded once per process as above; any other bytes through JUCE's
// image cache, keyed by their address (as ImageCache::getFromMemory keys them). A null image when
// the bytes are not a picture.
juce::Image decode (const void* data, size_t size);

// How many pictures of the manifest this process has decoded so far.
int decodedPictures();
} // namespace ArtImages
