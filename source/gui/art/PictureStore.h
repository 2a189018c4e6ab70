#pragma once

#include "PngDecoder.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Pictures decoded from PNG data at most once each, and kept for the store's life. Every picture
// has its own slot: the thread that claims a slot first decodes into it, any other thread that
// needs the picture waits until it is there. A picture whose data is missing or does not decode
// is a null image.
//
// Pictures can also be decoded in the background: each is handed out at once as a pending
// picture of its final size (PendingPicture), whose pixels wait for the decode when they are
// first read or drawn. One whose data turns out not to decode is then a clear picture.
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

    // The picture at `index` (null for an index out of range): decoded on this thread if no
    // thread has started on it yet, the pending picture at once if it is decoded in the background.
    juce::Image get (int index);

    // Decodes every listed picture that no thread has started on, in the order of the list, on this
    // thread and on up to `threads - 1` helper threads, and returns when every listed picture is
    // ready. The helpers live only for the call.
    void decodeAll (const std::vector<int>& indices, int threads);

    // Starts decoding every listed picture that no thread has started on, in the order of the list,
    // on `threads` threads of its own, and returns at once: from then on `get` gives each of them
    // as a pending picture. A picture whose header does not say its size is left to `get`. The
    // store waits for its threads when it goes.
    void decodeInBackground (const std::vector<int>& indices, int threads);

    // Returns when everything started in the background is decoded.
    void finishBackground();

    // How many pictures this store has decoded.
    int decodeCount() const noexcept { return decodes.load(); }

private:
    struct Slot;

    // Decodes the listed pictures it can claim, on `threads` threads including this one.
    void decodeOnThreads (const std::vector<int>& list, int threads);
    bool claim (Slot& slot);
    bool promise (Slot& slot, const Source& source);
    void decodeInto (Slot& slot, const Source& source, PngScratch& scratch);
    void waitFor (Slot& slot);

    const std::vector<Source> sources;
    std::unique_ptr<Slot[]> slots;
    std::atomic<int> decodes{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::mutex backgroundMutex;
    std::vector<std::thread> background;

    JUCE_DECLARE_NON_COPYABLE (PictureStore)
};
