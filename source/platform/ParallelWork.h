#pragma once

#include <algorithm>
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
} // namespace ParallelWork
