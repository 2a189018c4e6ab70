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
    # A target whose sources all fit in one unity batch (cmake/UnityBuild.cmake) parses the headers
    # once anyway: a precompiled header would only add its own compile.
    get_target_property(unity ${target} UNITY_BUILD)
    if(unity)
        get_target_property(batch_size ${target} UNITY_BUILD_BATCH_SIZE)
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.(cpp|cxx|cc)$")
        list(LENGTH sources source_count)
        if(source_count LESS_EQUAL batch_size)
            return()
        endif()
    endif()
    target_precompile_headers(${target} PRIVATE
        <juce_audio_processors/juce_audio_processors.h>
        <juce_audio_formats/juce_audio_formats.h>
        <juce_dsp/juce_dsp.h>
        ${ARGN})
endfunction()
