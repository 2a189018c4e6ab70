#pragma once

#include <cstddef>

// Counts heap allocations (malloc and friends, which operator new and JUCE's HeapBlock use)
// made by the current thread while a ScopedAllocationCount exists.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    std::size_t count() const;

    // False where the C library's allocator cannot be wrapped (sanitizer builds, Windows).
    static bool isSupported();

private:
    std::size_t start;
};
