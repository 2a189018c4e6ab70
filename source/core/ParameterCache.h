#pragma once

#include <atomic>

// Parameter values in engine units. The signal path reads only these, never the tree.
// Every field is shared between the audio thread and the threads that change parameters.
struct ParameterCache
{
    std::atomic<int> compMode{1}, preampSpice{1}, analogFlavor{0}, glueMagic{1};
    std::atomic<double> inputDb{1.0}, outputDb{1.0}, threshold{1.0}, ratio{1.0}, attack{1.0}, release{1.0}, punch{1.0},
        groove{1.0}, imager{1.0}, preampMix{1.0}, glueMix{1.0}, masterMix{1.0}, knee{1.0}, peakRms{1.0}, range{1.0},
        noise{1.0}, scFilter{1.0};
    std::atomic<bool> autoAttack{false}, autoRelease{false}, autoGain{false};
    std::atomic<int> feedBack{0};
    std::atomic<bool> msMode{false}, stereoLink{false}, overSampling{false}, bypass{false};
    std::atomic<int> extSideChain{0};
    std::atomic<bool> scListen{false};
    std::atomic<double> lookaheadSeconds{0.0};
};
