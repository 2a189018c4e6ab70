# 64-bit Windows cross build with mingw-w64 (toolchain: cmake/mingw-w64-x86_64.cmake).
# Included from CMakeLists.txt before JUCE is found; lumenite_windows_target() adds the Windows
# settings to the interface target every JUCE source and every source of ours is compiled with.
if(NOT CMAKE_CROSSCOMPILING OR NOT MINGW)
    message(FATAL_ERROR "The Windows build is a mingw-w64 cross build: configure with "
                        "-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake")
endif()

# Static libraries only: a plug-in DLL must not depend on DLLs beside it.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# The benchmarks measure the Linux build; this opt-in builds them for Windows too, to run under
# Wine (Google Benchmark has no mingw package: it is cross-built from Debian's sources as well).
option(LUMENITE_WINDOWS_BENCH "Cross-build Google Benchmark and the benchmarks for Windows" OFF)

# libpng, libjpeg and libdeflate, cross-built from Debian's sources once per build folder.
set(LUMENITE_CROSS_PREFIX "${CMAKE_BINARY_DIR}/cross-deps/prefix")
set(lumenite_cross_deps_args "${CMAKE_BINARY_DIR}")
if(LUMENITE_WINDOWS_BENCH)
    list(APPEND lumenite_cross_deps_args --with-benchmark)
endif()
if(NOT EXISTS "${LUMENITE_CROSS_PREFIX}/.complete"
   OR (LUMENITE_WINDOWS_BENCH AND NOT EXISTS "${LUMENITE_CROSS_PREFIX}/.benchmark"))
    message(STATUS "Cross-building the Windows dependencies (tools/cross-deps.sh)")
    execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../tools/cross-deps.sh" ${lumenite_cross_deps_args}
        RESULT_VARIABLE lumenite_cross_deps_result)
    if(NOT lumenite_cross_deps_result EQUAL 0)
        message(FATAL_ERROR "tools/cross-deps.sh failed")
    endif()
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${LUMENITE_CROSS_PREFIX}")

# JUCE's CMake package sits in the host's multiarch folder, which a cross build does not search.
# Its juceaide is a host program and runs unchanged.
if(NOT JUCE_DIR)
    file(GLOB lumenite_juce_dirs "/usr/lib/*/cmake/JUCE-7.0.5" "/usr/lib/cmake/JUCE-7.0.5")
    list(GET lumenite_juce_dirs 0 lumenite_juce_dir)
    set(JUCE_DIR "${lumenite_juce_dir}" CACHE PATH "JUCE's CMake package folder")
endif()

# fst's headers live in the host's /usr/include, which must not be on a cross include path:
# copy just pluginterfaces/fst into an include folder of our own.
find_path(LUMENITE_FST_ROOT pluginterfaces/fst/aeffect.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
    NO_DEFAULT_PATH REQUIRED)
set(LUMENITE_FST_INCLUDE "${CMAKE_BINARY_DIR}/fst-include")
file(COPY "${LUMENITE_FST_ROOT}/pluginterfaces/fst" DESTINATION "${LUMENITE_FST_INCLUDE}/pluginterfaces")

# GoogleTest from Debian's source package, compiled by the cross compiler (the host's libgtest
# is a Linux library).
find_path(LUMENITE_GOOGLETEST_SOURCE CMakeLists.txt PATHS /usr/src/googletest/googletest
    NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)

# Windows programs (tests, gtest discovery) run under Wine with a Wine prefix in this build folder.
set(LUMENITE_WINEPREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh;${LUMENITE_WINEPREFIX}")

# Timings under Wine say little about Windows: the benchmarks are the Linux build's unless asked for.
if(NOT LUMENITE_WINDOWS_BENCH)
    set(LUMENITE_BUILD_BENCH OFF)
endif()

# The Windows part of the shared settings (an INTERFACE target).
function(lumenite_windows_target target)
    # No curl on Windows (JUCE uses WinINet); FLAC and Ogg Vorbis have no mingw build on Debian.
    # _USE_MATH_DEFINES: M_PI and friends, which glibc offers without it.
    target_compile_definitions(${target} INTERFACE JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0 _USE_MATH_DEFINES)
    target_include_directories(${target} BEFORE INTERFACE "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/mingw-include")
    target_include_directories(${target} INTERFACE "${LUMENITE_FST_INCLUDE}")

    # Two warnings in JUCE's own sources that only mingw shows: juce_graphics.cpp's #warning that
    # DirectWrite is off (a GCC extension under -Wpedantic), and the VST2 wrapper's empty
    # `#define __cdecl` over the compiler's predefined one. Predefining it empty first makes that
    # define identical; on x86-64 there is only one calling convention, so nothing changes.
    set_property(SOURCE "${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp" APPEND PROPERTY
        COMPILE_OPTIONS -Wno-pedantic)
    set_property(SOURCE "${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp"
        APPEND PROPERTY COMPILE_OPTIONS -U__cdecl -D__cdecl=)
endfunction()
