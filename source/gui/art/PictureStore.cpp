#include "PictureStore.h"

#include "PendingPicture.h"
#include "platform/ParallelWork.h"

#include <algorithm>
#include <new>
#include <system_error>

struct PictureStore::Slot
{
    enum State
    {
        idle,
        promising, // a pending picture is being made for it
        promised,  // its pending picture is handed out; a background thread will decode it
        decoding,
        ready
    };

    std::atomic<int> state{idle};
    // Written once: by the thread that claimed the slot before it is ready, or, for a pending
    // picture, before `pending` is set.
    juce::Image image;
    std::atomic<PendingPicture*> pending{nullptr};
};

PictureStore::PictureStore (std::vector<Source> s)
    : sources (std::move (s))
    , slots (new Slot[sources.size()])
{
}

PictureStore::~PictureStore() { finishBackground(); }

void PictureStore::finishBackground()
{
    const std::lock_guard<std::mutex> lock (backgroundMutex);
    for (auto& thread : background)
        thread.join();
    background.clear();
}

juce::Image PictureStore::get (int index)
{
    if (index < 0 || index >= size())
        return {};
    auto& slot = slots[(size_t) index];
    if (slot.pending.load (std::memory_order_acquire) != nullptr)
        return slot.image;
    if (claim (slot))
    {
        PngScratch scratch;
        decodeInto (slot, sources[(size_t) index], scratch);
    }
    waitFor (slot);
    return slot.image;
}

void PictureStore::decodeAll (const std::vector<int>& indices, int threads)
{
    std::vector<int> wanted;
    wanted.reserve (indices.size());
    for (int index : indices)
        if (index >= 0 && index < size() && slots[(size_t) index].state != Slot::ready)
            wanted.push_back (index);
    if (wanted.empty())
        return;

    decodeOnThreads (wanted, threads);

    // Pictures another thread had started before this call.
    for (int index : wanted)
        waitFor (slots[(size_t) index]);
}

void PictureStore::decodeInBackground (const std::vector<int>& indices, int threads)
{
    std::vector<int> promised;
    for (int index : indices)
        if (index >= 0 && index < size() && promise (slots[(size_t) index], sources[(size_t) index]))
            promised.push_back (index);
    if (promised.empty())
        return;

    const auto work = [this, promised, threads] { decodeOnThreads (promised, threads); };

    const std::lock_guard<std::mutex> lock (backgroundMutex);
    try
    {
        background.emplace_back (work);
    }
    catch (const std::system_error&)
    {
        work(); // no thread to spare: decoded here and now
    }
    catch (const std::bad_alloc&)
    {
        work();
    }
}

void PictureStore::decodeOnThreads (const std::vector<int>& list, int threads)
{
    // Each thread keeps one scratch for all the pictures it takes from the list.
    std::atomic<size_t> next{0};
    ParallelWork::run ((int) std::min ((size_t) std::max (threads, 1), list.size()),
                       [this, &list, &next]
                       {
                           PngScratch scratch;
                           for (size_t i = next++; i < list.size(); i = next++)
                           {
                               const auto index = (size_t) list[i];
                               if (claim (slots[index]))
                                   decodeInto (slots[index], sources[index], scratch);
                           }
                       });
}

bool PictureStore::claim (Slot& slot)
{
    int expected = Slot::idle;
    if (slot.state.compare_exchange_strong (expected, Slot::decoding))
        return true;
    expected = Slot::promised;
    return slot.state.compare_exchange_strong (expected, Slot::decoding);
}

bool PictureStore::promise (Slot& slot, const Source& source)
{
    const auto shape = readPngShape (source.data, source.size);
    if (!shape)
        return false;
    int expected = Slot::idle;
    if (!slot.state.compare_exchange_strong (expected, Slot::promising))
        return false;
    try
    {
        auto* picture =
            new PendingPicture (shape->alpha ? juce::Image::ARGB : juce::Image::RGB, shape->width, shape->height);
        slot.image = juce::Image (*picture);
        slot.pending.store (picture, std::memory_order_release);
    }
    catch (const std::bad_alloc&)
    {
        // No pending picture: decoded here, so that a thread already waiting for it gets it.
        slot.state = Slot::decoding;
        PngScratch scratch;
        decodeInto (slot, source, scratch);
        return false;
    }
    slot.state = Slot::promised;
    return true;
}

void PictureStore::decodeInto (Slot& slot, const Source& source, PngScratch& scratch)
{
    juce::Image image;
    try
    {
        image = decodePng (source.data, source.size, scratch);
    }
    catch (...)
    {
        // No memory for the pixels, say: a null picture, like one that does not decode. Nothing
        // may leave a helper thread.
    }
    ++decodes;
    if (auto* picture = slot.pending.load (std::memory_order_acquire))
        picture->arrive (std::move (image));
    else
        slot.image = std::move (image);
    {
        const std::lock_guard<std::mutex> lock (mutex);
        slot.state = Slot::ready;
    }
    finished.notify_all();
}

void PictureStore::waitFor (Slot& slot)
{
    if (slot.state == Slot::ready)
        return;
    std::unique_lock<std::mutex> lock (mutex);
    finished.wait (lock, [&slot] { return slot.state == Slot::ready; });
}
