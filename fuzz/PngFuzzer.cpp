// Feeds arbitrary bytes to the picture decoder. Beyond not crashing, a decoded picture must have a
// size the decoder accepts, and whatever the quick reader decodes must be exactly what libpng
// reads from the same bytes.
#include "FuzzerEntryPoints.h"
#include "gui/art/PngDecoder.h"
#include "support/SamePixels.h"

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
void check (bool ok, const char* what)
{
    if (!ok)
    {
        std::fprintf (stderr, "PngFuzzer: %s\n", what);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto image = decodePng (data, size);
    if (image.isValid())
    {
        check (image.getWidth() <= 32768 && image.getHeight() <= 32768, "picture larger than accepted");
        const auto general = decodePngWithLibpng (data, size);
        check (general.isNull() || samePixels (image, general), "the quick reader and libpng disagree");
    }
    return 0;
}
