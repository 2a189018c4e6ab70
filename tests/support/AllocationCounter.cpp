/*
 * Counts heap allocations per thread by defining the C allocation functions in the test
 * executable. Each definition notes the call and forwards to glibc's internal entry points.
 * ScopedAllocationCount raises a thread-local depth while it lives and reads the thread's running
 * total. count() subtracts the total seen at construction. Allocations are counted only while at
 * least one scope exists on that thread.
 */
#include "AllocationCounter.h"

#include <cstdlib>

#if defined(__GLIBC__) && !defined(LUMENITE_SANITIZER)
// Wrapping happens only with glibc and outside sanitizer builds; elsewhere isSupported() reports
// false and the counter never moves.
#define LUMENITE_COUNT_ALLOCATIONS 1
#else
#define LUMENITE_COUNT_ALLOCATIONS 0
#endif

namespace
{
// A depth rather than a flag, so nested scopes work: counting stops only when the outermost scope
// is destroyed.
thread_local int countingDepth = 0;
thread_local std::size_t allocations = 0;

[[maybe_unused]] inline void noteAllocation()
{
    if (countingDepth > 0)
        ++allocations;
}
} // namespace

ScopedAllocationCount::ScopedAllocationCount()
    : start (allocations)
{
    ++countingDepth;
}
ScopedAllocationCount::~ScopedAllocationCount() { --countingDepth; }
// Example: the total is 5 when the scope is built, and three mallocs follow, so count() returns 8
// − 5 = 3. A nested scope sees only what came after its own start.
std::size_t ScopedAllocationCount::count() const { return allocations - start; }
bool ScopedAllocationCount::isSupported() { return LUMENITE_COUNT_ALLOCATIONS != 0; }

#if LUMENITE_COUNT_ALLOCATIONS
// The test executable's own definitions take the place of the C library's; they count and
// forward to glibc's implementations.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);

    void* malloc (std::size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        // Every realloc counts as one allocation, including a shrink or a call with a null
        // pointer.
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        // aligned_alloc forwards to the memalign entry point, so it is counted the same way as
        // memalign.
        return __libc_memalign (alignment, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12; // ENOMEM
    }
}
#endif
