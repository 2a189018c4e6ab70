#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace ParallelWork
{
// Runs `work` on this thread and on up to `threads - 1` helper threads at once, and returns when
// every run has returned. The helpers live only for the call; the work shares itself out (an
// atomic counter of items, say). A helper that cannot start leaves its share to the others. Nothing
// may leave `work` by an exception.
template <typename Work>
void run (int threads, const Work& work)
{
    std::vector<std::thread> helpers;
    const auto helperCount = (size_t) std::max (threads - 1, 0);
    try
    {
        helpers.reserve (helperCount);
        for (size_t n = 0; n < helperCount; ++n)
            helpers.emplace_back (work);
    }
    catch (const std::system_error&)
    {
        // Fewer helpers or none: the threads that run do the rest.
    }
    catch (const std::bad_alloc&)
    {
    }
    work();
    for (auto& helper : helpers)
        helper.join();
}

// Calls `work (i)` once for every i below `count`, in any order, on this thread and on up to
// `threads - 1` helper threads (never more threads than items).
template <typename Work>
void forEachIndex (size_t count, int threads, const Work& work)
{
    std::atomic<size_t> next{0};
    run ((int) std::min ((size_t) std::max (threads, 1), count),
         [&]
         {
             for (size_t i = next++; i < count; i = next++)
                 work (i);
         });
}
} // namespace ParallelWork
