#pragma once

#include "PngDecoder.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// Pictures decoded from PNG data at most once each, and kept for the store's life. Every picture
// has its own slot: the thread that claims a slot first decodes into it, any other thread that
// needs the picture waits until it is there. A picture whose data is missing or does not decode
// is a null image.
class PictureStore
{
public:
    struct Source
    {
        const void* data = nullptr;
        std::size_t size = 0;
    };

    explicit PictureStore (std::vector<Source> sources);
    ~PictureStore();

    int size() const noexcept { return (int) sources.size(); }

    // The picture at `index` (null for an index out of range), decoded on this thread if no
    // thread has started on it yet.
    juce::Image get (int index);

    // Decodes every listed picture that no thread has started on, in the order of the list, on this
    // thread and on up to `threads - 1` helper threads, and returns when every listed picture is
    // ready. The helpers live only for the call.
    void decodeAll (const std::vector<int>& indices, int threads);

    // How many pictures this store has decoded.
    int decodeCount() const noexcept { return decodes.load(); }

private:
    struct Slot;

    bool claim (Slot& slot);
    void decodeInto (Slot& slot, const Source& source, PngScratch& scratch);
    void waitFor (Slot& slot);

    const std::vector<Source> sources;
    std::unique_ptr<Slot[]> slots;
    std::atomic<int> decodes{0};
    std::mutex mutex;
    std::condition_variable finished;

    JUCE_DECLARE_NON_COPYABLE (PictureStore)
};
