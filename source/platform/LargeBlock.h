#pragma once

#include <cstddef>

namespace Platform
{
// Zeroed memory for a large picture. On Linux a block of 2 MB or more has a mapping of its own,
// aligned for the system's large pages and marked for them: its first use then costs a few page
// faults instead of one for every 4 KB, which is most of the time that decoding or drawing a
// fresh large picture takes. Anything smaller, and every block elsewhere, is ordinary zeroed memory.
// Throws std::bad_alloc when there is no memory.
class LargeBlock
{
public:
    explicit LargeBlock (size_t bytes);
    ~LargeBlock();

    LargeBlock (const LargeBlock&) = delete;
    LargeBlock& operator= (const LargeBlock&) = delete;

    unsigned char* data() const noexcept { return memory; }
    size_t size() const noexcept { return bytes; }

    // Whether blocks of this size get a mapping of their own.
    static bool isMapped (size_t bytes) noexcept;

private:
    unsigned char* memory = nullptr;
    size_t bytes = 0;
};
} // namespace Platform
