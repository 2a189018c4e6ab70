/*
 * Finds the embedded PNG bytes of the three manifest banks once, and gives every picture one
 * global index: Image_Bank's first, then Image_Bank_2's, then the editor's. A process-wide
 * Pictures singleton, deleted when JUCE shuts down, builds one PictureStore over those bytes in
 * the same index order. picture, decode and the PictureBank constructors all read their images
 * from that store. startDecoding queues both banks and any requested editor pictures onto helper
 * threads, largest area first. decode falls back to JUCE's ImageCache for bytes that do not belong
 * to the manifest.
 */
#include "Image_Bank.h"

#include "ArtData.h"
#include "PictureStore.h"
#include "PngDecoder.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace ArtImages
{
namespace
{
// Returns one Resource per manifest entry, in entry order, so table member n is entry n; a missing
// resource becomes {nullptr, 0} and its reported byte count is ignored.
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

// The first call for any bank fills all three tables; the editor case breaks out to the final
// return, which also serves any other enum value.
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

// Every picture of the manifest has one index in the store: Image_Bank's, then Image_Bank_2's,
// then the editor's own.
constexpr int firstIndex (ArtManifest::Bank bank)
{
    // With bank sizes of 10 and 5, for example, Image_Bank_2 starts at index 10 and the editor at
    // 15.
    return bank == ArtManifest::Bank::imageBank    ? 0
           : bank == ArtManifest::Bank::imageBank2 ? (int) ArtManifest::imageBankSize
                                                   : (int) (ArtManifest::imageBankSize + ArtManifest::imageBank2Size);
}
constexpr int pictureCount = firstIndex (ArtManifest::Bank::editor) + (int) ArtManifest::editorSize;

// Returns -1 for a member outside the resolved table, so callers never index past a bank.
int indexOf (ArtManifest::Bank bank, int member)
{
    const auto count = (int) resources (bank).size();
    return member >= 0 && member < count ? firstIndex (bank) + member : -1;
}

// Precondition: 0 <= index < pictureCount, as the sort in startDecoding guarantees; nothing here
// checks the bounds.
const ArtManifest::Entry& entryAt (int index)
{
    if (index < firstIndex (ArtManifest::Bank::imageBank2))
        return ArtManifest::imageBank[(size_t) index];
    if (index < firstIndex (ArtManifest::Bank::editor))
        return ArtManifest::imageBank2[(size_t) (index - firstIndex (ArtManifest::Bank::imageBank2))];
    return ArtManifest::editor[(size_t) (index - firstIndex (ArtManifest::Bank::editor))];
}

// The decoded pictures of the process: each decoded once, kept until JUCE shuts down (as JUCE's
// own image cache is), so that opening the editor again decodes nothing.
class Pictures : private juce::DeletedAtShutdown
{
public:
    // The store's sources come in global index order, so store index firstIndex(bank) + member is
    // that member's picture.
    Pictures()
        : store (sources())
    {
    }
    // Resets the singleton pointer, so a later getInstance does not return the deleted object.
    ~Pictures() override { clearSingletonInstance(); }

    // false lets JUCE create the singleton again after it has been deleted.
    JUCE_DECLARE_SINGLETON (Pictures, false)

    PictureStore store;
    // Set once the banks are queued; after that, a call with no editor pictures returns at once.
    std::atomic<bool> banksStarted{false};

private:
    // Banks must be concatenated in the same order as firstIndex numbers them.
    static std::vector<PictureStore::Source> sources()
    {
        std::vector<PictureStore::Source> list;
        list.reserve ((size_t) pictureCount);
        for (auto bank : {ArtManifest::Bank::imageBank, ArtManifest::Bank::imageBank2, ArtManifest::Bank::editor})
            for (const auto& resource : resources (bank))
                list.push_back ({resource.data, resource.size});
        return list;
    }
};

JUCE_IMPLEMENT_SINGLETON (Pictures)

PictureStore& store() { return Pictures::getInstance()->store; }

// The picture whose embedded bytes these are, or -1.
int indexOfData (const void* data, size_t size)
{
    // Matches by address and size, not by content, so an equal copy at another address takes the
    // ImageCache path.
    for (auto bank : {ArtManifest::Bank::imageBank, ArtManifest::Bank::imageBank2, ArtManifest::Bank::editor})
    {
        const auto& table = resources (bank);
        for (size_t n = 0; n < table.size(); ++n)
            if (table[n].data == data && table[n].size == size)
                return firstIndex (bank) + (int) n;
    }
    return -1;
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
    if (const int index = indexOfData (data, size); index >= 0)
        return store().get (index);

    // Other bytes go through JUCE's image cache, keyed by their address as
    // ImageCache::getFromMemory keys them.
    const auto key = (juce::int64) (juce::pointer_sized_int) data;
    auto image = juce::ImageCache::getFromHashCode (key);
    if (image.isNull())
    {
        image = decodePng (data, size);
        juce::ImageCache::addImageToCache (image, key);
    }
    return image;
}

juce::Image picture (ArtManifest::Bank bank, int member)
{
    // A member out of range gives a null image without touching the store.
    const int index = indexOf (bank, member);
    return index >= 0 ? store().get (index) : juce::Image();
}

juce::Image editorPicture (int index) { return picture (ArtManifest::Bank::editor, index); }

void startDecoding (const std::vector<int>& editorPictures)
{
    auto& pictures = *Pictures::getInstance();
    // A call that lists editor pictures passes this check and queues both banks again alongside
    // them.
    if (pictures.banksStarted && editorPictures.empty())
        return;

    std::vector<int> wanted;
    wanted.reserve ((size_t) firstIndex (ArtManifest::Bank::editor) + editorPictures.size());
    // Indices below the editor's first index are every member of both banks.
    for (int i = 0; i < firstIndex (ArtManifest::Bank::editor); ++i)
        wanted.push_back (i);
    // Editor members out of range are dropped silently.
    for (int member : editorPictures)
        if (const int index = indexOf (ArtManifest::Bank::editor, member); index >= 0)
            wanted.push_back (index);

    // The largest pictures first, so that the threads finish close together.
    std::stable_sort (wanted.begin(),
                      wanted.end(),
                      [] (int a, int b)
                      {
                          const auto& x = entryAt (a);
                          const auto& y = entryAt (b);
                          // Compares areas; stable_sort keeps manifest order among pictures of
                          // equal area.
                          return x.width * x.height > y.width * y.height;
                      });
    // Half the cores (two at least): the host builds and shows its window meanwhile, and further
    // threads mostly wait on each other's page faults.
    pictures.store.decodeInBackground (wanted, std::max (2, juce::SystemStats::getNumCpus() / 2));
    pictures.banksStarted = true;
}

void finishDecoding() { store().finishBackground(); }

int decodedPictures() { return store().decodeCount(); }

namespace
{
template <std::size_t N>
void fill (std::array<juce::Image, N>& images, ArtManifest::Bank bank)
{
    // The first bank built queues both banks; the second bank's call returns early.
    startDecoding();
    auto& pictures = store();
    for (std::size_t n = 0; n < N; ++n)
        images[n] = pictures.get (firstIndex (bank) + (int) n);
}

template <std::size_t N>
void release (std::array<juce::Image, N>& images)
{
    // Releases the images from the last to the first; n-- > 0 stops at zero without wrapping, even
    // when N is 0.
    for (std::size_t n = N; n-- > 0;)
        images[n] = {};
}
} // namespace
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

// These explicit instantiations match the header's extern template declarations, so only these two
// banks get a constructor and destructor.
template struct PictureBank<ArtManifest::Bank::imageBank, PictureA::Name, ArtManifest::imageBankSize>;
template struct PictureBank<ArtManifest::Bank::imageBank2, PictureB::Name, ArtManifest::imageBank2Size>;
