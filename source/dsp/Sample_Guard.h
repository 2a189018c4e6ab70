#pragma once

#include <cmath>

// Filters with memory (the oversamplers, the flavour convolution) keep a NaN or an infinity in their
// state for ever once they have taken one in. Their inputs pass through here first: a non-finite
// sample becomes 0, so one bad host sample costs no more than the samples it reaches directly.
template <typename Sample>
void zeroNonFinite (Sample* const* channels, int numChannels, int numSamples) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        Sample* const x = channels[ch];
        for (int i = 0; i < numSamples; ++i)
            x[i] = std::isfinite (x[i]) ? x[i] : Sample (0);
    }
}
