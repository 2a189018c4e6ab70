# JUCE's module headers are most of what compiling one of our sources costs: a file of a few
# dozen lines parses some 200,000 lines of them. Each target with many sources parses them once,
# into a precompiled header, instead of once per file.
#
# The headers are JUCE's and GoogleTest's only, never ours, so a change to our code never rebuilds
# a precompiled header. Configure with -DLUMENITE_PRECOMPILED_HEADERS=OFF to compile every file on
# its own includes (to check that each source includes what it uses).
option(LUMENITE_PRECOMPILED_HEADERS "Precompile JUCE's headers for targets with many sources" ON)

# lumenite_precompile_headers(<target> [more headers...])
function(lumenite_precompile_headers target)
    if(NOT LUMENITE_PRECOMPILED_HEADERS)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE
        <juce_audio_processors/juce_audio_processors.h>
        <juce_audio_formats/juce_audio_formats.h>
        <juce_dsp/juce_dsp.h>
        ${ARGN})
endfunction()
