# Our test programs and libraries have many small sources; each one also costs the compiler a
# fixed start (loading the precompiled header, instantiating the same templates, writing debug
# and symbol tables). A unity build compiles them in batches, one compiler run per batch, which on
# a machine with few cores is most of the build's time. Sources that cannot share a batch (their
# own definitions, or names that clash in one translation unit) set SKIP_UNITY_BUILD_INCLUSION.
#
# Configure with -DLUMENITE_UNITY_BUILD=OFF to compile every source on its own (faster
# incremental builds while working on one file, and a check that each file stands alone).
option(LUMENITE_UNITY_BUILD "Compile the sources of our larger targets in batches" ON)

# lumenite_unity_build(<target> <batch size>)
function(lumenite_unity_build target batch_size)
    if(LUMENITE_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            # gcc takes a batched source for a header and warns where a class derives from a type in
            # an anonymous namespace (a test fixture); each source is still compiled exactly once.
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()
