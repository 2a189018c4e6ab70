#include "PictureStore.h"

#include "platform/ParallelWork.h"

#include <algorithm>

struct PictureStore::Slot
{
    enum State
    {
        idle,
        decoding,
        ready
    };

    std::atomic<int> state{idle};
    juce::Image image; // written once, by the thread that claimed the slot, before it is ready
};

PictureStore::PictureStore (std::vector<Source> s)
    : sources (std::move (s))
    , slots (new Slot[sources.size()])
{
}

PictureStore::~PictureStore() = default;

juce::Image PictureStore::get (int index)
{
    if (index < 0 || index >= size())
        return {};
    auto& slot = slots[(size_t) index];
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

    std::atomic<size_t> next{0};
    const auto work = [this, &wanted, &next]
    {
        PngScratch scratch;
        for (size_t i = next++; i < wanted.size(); i = next++)
        {
            const auto index = (size_t) wanted[i];
            if (claim (slots[index]))
                decodeInto (slots[index], sources[index], scratch);
        }
    };

    ParallelWork::run ((int) std::min ((size_t) std::max (threads, 1), wanted.size()), work);

    // Pictures another thread had started before this call.
    for (int index : wanted)
        waitFor (slots[(size_t) index]);
}

bool PictureStore::claim (Slot& slot)
{
    int expected = Slot::idle;
    return slot.state.compare_exchange_strong (expected, Slot::decoding);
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
