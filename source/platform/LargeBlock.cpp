#include "LargeBlock.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Platform
{
namespace
{
[[maybe_unused]] constexpr size_t largePage = size_t{2} << 20;
[[maybe_unused]] constexpr size_t smallPage = size_t{4} << 10;

#if defined(__linux__)
size_t mappedLength (size_t bytes) { return (bytes + smallPage - 1) & ~(smallPage - 1); }

// A fresh anonymous mapping (zeroed by the system), moved to a large-page boundary by mapping one
// large page more and giving back what lies outside.
unsigned char* mapAligned (size_t bytes)
{
    const size_t length = mappedLength (bytes);
    void* raw = mmap (nullptr, length + largePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t> (raw);
    const auto aligned = (start + largePage - 1) & ~(std::uintptr_t) (largePage - 1);
    if (aligned > start)
        munmap (raw, aligned - start);
    const auto end = start + length + largePage;
    if (end > aligned + length)
        munmap (reinterpret_cast<void*> (aligned + length), end - (aligned + length));
    // Only a hint: without large pages the block is ordinary pages.
    madvise (reinterpret_cast<void*> (aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<unsigned char*> (aligned);
}
#endif
} // namespace

bool LargeBlock::isMapped ([[maybe_unused]] size_t size) noexcept
{
#if defined(__linux__)
    return size >= largePage;
#else
    return false;
#endif
}

LargeBlock::LargeBlock (size_t size)
    : bytes (size)
{
#if defined(__linux__)
    if (isMapped (size))
    {
        memory = mapAligned (size);
        return;
    }
#endif
    memory = static_cast<unsigned char*> (std::calloc (size > 0 ? size : 1, 1));
    if (memory == nullptr)
        throw std::bad_alloc();
}

LargeBlock::~LargeBlock()
{
#if defined(__linux__)
    if (isMapped (bytes))
    {
        munmap (memory, mappedLength (bytes));
        return;
    }
#endif
    std::free (memory);
}
} // namespace Platform
