// The flavour and noise stages run on the audio thread: switching flavours (which posts loads to
// the convolution's background loader and later installs the new engine), convolving and adding
// noise must never allocate or free memory there.
//
// This file replaces the global allocation functions of the test program with counting versions;
// the counters only run on a thread that switched them on.
#include "dsp/Analog_Flavor_Convolver.h"
#include "dsp/Noise_Player.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <thread>

#if defined(_WIN32)
#include <malloc.h>
#endif

namespace
{
thread_local bool countAllocations = false;
thread_local int allocationCount = 0;

void* allocate (std::size_t size)
{
    if (countAllocations)
        ++allocationCount;
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (countAllocations)
        ++allocationCount;
    const auto a = static_cast<std::size_t> (alignment);
#if defined(_WIN32)
    // Windows has no aligned_alloc; its aligned blocks need their own free (releaseAligned).
    if (auto* p = _aligned_malloc (size == 0 ? 1 : size, a))
#else
    if (auto* p = std::aligned_alloc (a, (size + a - 1) / a * a))
#endif
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    if (countAllocations && p != nullptr)
        ++allocationCount;
    std::free (p);
}

void releaseAligned (void* p) noexcept
{
#if defined(_WIN32)
    if (countAllocations && p != nullptr)
        ++allocationCount;
    _aligned_free (p);
#else
    release (p);
#endif
}

struct CountAllocationsHere
{
    CountAllocationsHere()
    {
        allocationCount = 0;
        countAllocations = true;
    }
    ~CountAllocationsHere() { countAllocations = false; }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }

TEST (FlavorRealtime, SwitchingConvolvingAndNoiseDoNotAllocate)
{
    constexpr int blockSize = 256;
    Analog_Flavor_Convolver convolver;
    convolver.requestedFlavour = 2;
    convolver.loadImpulseResponses (48000.0, 2, 2, blockSize);
    Noise_Player noise;
    noise.load (48000.0, 2);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::Random random (3);
    const std::vector<int> schedule{2, 7, 7, 0, 3, 3, 1, 8, 0, 0, 6};
    const double level = 0.05;
    int allocations = 0;

    const auto runBlock = [&]
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (ch, i, random.nextFloat() - 0.5f);
        {
            const CountAllocationsHere counting;
            noise.addTo (block, level);
            convolver.prepareBlock();
            convolver.process (block);
            allocations += allocationCount;
        }
        // The loader thread decodes and installs meanwhile.
        std::this_thread::sleep_for (std::chrono::milliseconds (3));
    };

    for (const int flavour : schedule)
    {
        convolver.requestedFlavour = flavour;
        for (int b = 0; b < 12; ++b)
            runBlock();
    }
    // Keep playing until the last switch has been installed, however slow the loader is today.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) testPatienceMs;
    while (convolver.getCurrentResponseLength() != 8245 && juce::Time::getMillisecondCounter() < end)
        runBlock();

    EXPECT_EQ (convolver.getCurrentResponseLength(), 8245); // flavour 6 took over
    EXPECT_EQ (allocations, 0);
}
