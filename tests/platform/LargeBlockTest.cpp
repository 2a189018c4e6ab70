#include "platform/LargeBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

// Every size: zeroed, all of it writable, and freed again; from 2 MB on, on Linux, a mapping of its
// own that starts on a large-page boundary.
TEST (LargeBlock, ZeroedWritableMemoryOfEverySize)
{
    constexpr size_t megabytes2 = size_t{2} << 20;
    for (size_t size : {size_t{1}, size_t{4096}, megabytes2 - 1, megabytes2, size_t{9961472} + 3})
    {
        const auto where = std::to_string (size) + " bytes";
        Platform::LargeBlock block (size);
        ASSERT_NE (block.data(), nullptr) << where;
        EXPECT_EQ (block.size(), size) << where;
        EXPECT_TRUE (std::all_of (block.data(), block.data() + size, [] (unsigned char b) { return b == 0; })) << where;
        std::fill_n (block.data(), size, (unsigned char) 0xa5);
        EXPECT_EQ (block.data()[size - 1], 0xa5) << where;
#if defined(__linux__)
        const bool mapped = size >= megabytes2;
#else
        const bool mapped = false;
#endif
        EXPECT_EQ (Platform::LargeBlock::isMapped (size), mapped) << where;
        if (mapped)
        {
            EXPECT_EQ (reinterpret_cast<std::uintptr_t> (block.data()) % megabytes2, 0u) << where;
        }
    }
}
