# The editor's pictures: the generator that draws them and the library that embeds them.
#
# tools/art-gen draws every picture listed in source/gui/art/ArtManifest.h and writes it into
# resources/art. The outputs are committed, so a normal build never runs the tool; after changing
# it, build the target LumeniteRegenerateArt and commit resources/art. A test regenerates the
# pictures into a temporary folder and compares them with the committed ones.

set(LUMENITE_ART_DIR "${CMAKE_CURRENT_SOURCE_DIR}/resources/art")

if(NOT WIN32)
    add_executable(LumeniteArtGen
        "${CMAKE_CURRENT_SOURCE_DIR}/tools/art-gen/ArtGen.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/tools/art-gen/Glyphs.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/tools/art-gen/PngWriter.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/tools/art-gen/Preview.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/tools/art-gen/Theme.cpp")
    target_include_directories(LumeniteArtGen PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/source")
    # JUCE's graphics as the plug-in has it (compiled once per build folder), with its exact
    # arithmetic (-ffp-contract=off -fno-fast-math), so the pictures come out the same.
    target_link_libraries(LumeniteArtGen PRIVATE
        LumeniteJuceGui
        LumeniteFontData
        PNG::PNG
        juce::juce_recommended_warning_flags)

    add_custom_target(LumeniteRegenerateArt
        COMMAND LumeniteArtGen "${LUMENITE_ART_DIR}"
        COMMENT "Drawing the editor's pictures into resources/art"
        VERBATIM)
endif()

file(GLOB LUMENITE_ART_FILES CONFIGURE_DEPENDS "${LUMENITE_ART_DIR}/*.png")
list(SORT LUMENITE_ART_FILES)
if(NOT LUMENITE_ART_FILES)
    # Only while bootstrapping the pictures: build LumeniteRegenerateArt, then configure again.
    message(WARNING "resources/art holds no pictures: build LumeniteRegenerateArt first")
    return()
endif()
lumenite_add_embedded_files(LumeniteArtData
    HEADER_NAME ArtData.h
    NAMESPACE ArtData
    SOURCES ${LUMENITE_ART_FILES})
set_target_properties(LumeniteArtData PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(LumeniteGui PRIVATE LumeniteArtData)

if(TARGET LumeniteTests)
    target_link_libraries(LumeniteTests PRIVATE LumeniteArtData)
    if(NOT WIN32 AND LUMENITE_TESTS_RUN_GENERATORS)
        add_dependencies(LumeniteTests LumeniteArtGen)
        target_compile_definitions(LumeniteTests PRIVATE
            LUMENITE_ART_GENERATOR="$<TARGET_FILE:LumeniteArtGen>"
            LUMENITE_ART_DIR="${LUMENITE_ART_DIR}")
    endif()
endif()
