#include "Image_Bank.h"

#include "ArtData.h"
#include "PngDecoder.h"

#include <vector>

namespace ArtImages
{
namespace
{
template <std::size_t N>
std::vector<Resource> lookUp (const std::array<ArtManifest::Entry, N>& entries)
{
    std::vector<Resource> resources;
    resources.reserve (N);
    for (const auto& entry : entries)
    {
        int bytes = 0;
        const char* data = ArtData::getNamedResource (entry.resourceName, bytes);
        resources.push_back ({data, data != nullptr ? (size_t) bytes : 0});
    }
    return resources;
}

const std::vector<Resource>& resources (ArtManifest::Bank bank)
{
    // Thread-safe one-time initialisation; the tables never change afterwards.
    static const std::vector<Resource> bank1 = lookUp (ArtManifest::imageBank);
    static const std::vector<Resource> bank2 = lookUp (ArtManifest::imageBank2);
    static const std::vector<Resource> editor = lookUp (ArtManifest::editor);
    switch (bank)
    {
        case ArtManifest::Bank::imageBank:
            return bank1;
        case ArtManifest::Bank::imageBank2:
            return bank2;
        case ArtManifest::Bank::editor:
            break;
    }
    return editor;
}
} // namespace

Resource resourceFor (ArtManifest::Bank bank, int member)
{
    const auto& table = resources (bank);
    if (member < 0 || (size_t) member >= table.size())
        return {};
    return table[(size_t) member];
}

juce::Image decode (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    // The cache key JUCE gives data in memory: its address.
    const auto key = (juce::int64) (juce::pointer_sized_int) data;
    auto image = juce::ImageCache::getFromHashCode (key);
    if (image.isNull())
    {
        image = decodePng (data, size);
        juce::ImageCache::addImageToCache (image, key);
    }
    return image;
}

juce::Image editorPicture (int index)
{
    const auto resource = resourceFor (ArtManifest::Bank::editor, index);
    return decode (resource.data, resource.size);
}

template <std::size_t N>
void fill (std::array<juce::Image, N>& images, ArtManifest::Bank bank)
{
    for (std::size_t n = 0; n < N; ++n)
    {
        const auto resource = resourceFor (bank, (int) n);
        images[n] = decode (resource.data, resource.size);
    }
}

template <std::size_t N>
void release (std::array<juce::Image, N>& images)
{
    for (std::size_t n = N; n-- > 0;)
        images[n] = {};
}
} // namespace ArtImages

template <ArtManifest::Bank bank, typename Name, std::size_t count>
PictureBank<bank, Name, count>::PictureBank()
{
    ArtImages::fill (images, bank);
}

template <ArtManifest::Bank bank, typename Name, std::size_t count>
PictureBank<bank, Name, count>::~PictureBank()
{
    ArtImages::release (images);
}

template struct PictureBank<ArtManifest::Bank::imageBank, PictureA::Name, ArtManifest::imageBankSize>;
template struct PictureBank<ArtManifest::Bank::imageBank2, PictureB::Name, ArtManifest::imageBank2Size>;
