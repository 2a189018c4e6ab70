# The factory presets: the generator that writes them and the library that embeds the archive.
#
# tools/preset-gen writes every factory preset from its table and packs them into
# resources/presets/FactoryPreset_v1_5.zip. The archive is committed, so a normal build never runs
# the tool; after changing the table or the tool, build the target
# LumeniteRegenerateFactoryPresets and commit the archive. A test runs the generator into a
# temporary folder and compares its archive with the embedded one.

set(LUMENITE_PRESET_ARCHIVE "${CMAKE_CURRENT_SOURCE_DIR}/resources/presets/FactoryPreset_v1_5.zip")
set(LUMENITE_PRESET_TABLE "${CMAKE_CURRENT_SOURCE_DIR}/tools/preset-gen/FactoryPresets.table")

lumenite_add_embedded_files(LumenitePresetData
    HEADER_NAME PresetData.h
    NAMESPACE PresetData
    SOURCES "${LUMENITE_PRESET_ARCHIVE}")
set_target_properties(LumenitePresetData PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(LumeniteGui PRIVATE LumenitePresetData)

if(NOT WIN32)
    # Linked to the shared code, so the ranges and the writer are the plug-in's own: the Core's part
    # without the processor (no signal path, no editor).
    add_executable(LumenitePresetGen "${CMAKE_CURRENT_SOURCE_DIR}/tools/preset-gen/PresetGen.cpp")
    target_link_libraries(LumenitePresetGen PRIVATE LumeniteModel juce::juce_recommended_warning_flags)

    add_custom_target(LumeniteRegenerateFactoryPresets
        COMMAND LumenitePresetGen "${LUMENITE_PRESET_TABLE}" "${LUMENITE_PRESET_ARCHIVE}"
        COMMENT "Writing the factory presets into resources/presets/FactoryPreset_v1_5.zip"
        VERBATIM)

    if(TARGET LumeniteTests AND LUMENITE_TESTS_RUN_GENERATORS)
        add_dependencies(LumeniteTests LumenitePresetGen)
        target_compile_definitions(LumeniteTests PRIVATE
            LUMENITE_PRESET_GENERATOR="$<TARGET_FILE:LumenitePresetGen>"
            LUMENITE_PRESET_TABLE="${LUMENITE_PRESET_TABLE}")
    endif()
endif()
