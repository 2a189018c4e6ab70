# JUCE's module code, compiled once per build folder into a few static libraries.
#
# JUCE's CMake API compiles a module's sources into every target that links its juce:: interface
# target. Here each module's unity source is compiled exactly once, into one of these libraries:
#
#   LumeniteJuceAudio       juce_core, juce_audio_basics, juce_audio_formats, juce_dsp
#   LumeniteJuceEvents      juce_events
#   LumeniteJuceGui         juce_data_structures, juce_graphics, juce_gui_basics, juce_gui_extra
#   LumeniteJuceProcessors  juce_audio_processors
#
# Every library is compiled with the same settings (LumeniteJuceConfig: which modules exist, the
# JUCE_* options, sanitizers), as JUCE expects of all modules in one program.
#
# The shipped plug-ins contain no plug-in hosting code and no modal loops. The test programs that
# load the built plug-ins need both, so juce_events and juce_audio_processors have a second build:
#
#   LumeniteJuceHostingEvents       juce_events with JUCE_MODAL_LOOPS_PERMITTED
#   LumeniteJuceHostingProcessors   juce_audio_processors with JUCE_PLUGINHOST_VST3/VST
#
# A target whose property LUMENITE_PLUGIN_HOSTING is ON links those instead of the shipped two,
# through every library above it; all other targets never see them. Call
# lumenite_add_juce_libraries() after find_package(JUCE) and juce_set_vst2_sdk_path().

set(LUMENITE_JUCE_MODULES
    juce_core juce_audio_basics juce_audio_formats juce_dsp
    juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_processors)

# juce::<module> names of JUCE modules, which the libraries link among themselves.
function(_lumenite_is_juce_module item out_var)
    string(REGEX REPLACE "^juce::" "" name "${item}")
    if(name IN_LIST LUMENITE_JUCE_MODULES OR name MATCHES "^juce_(audio_utils|audio_devices|opengl|osc|video|box2d|cryptography|analytics|product_unlocking)$")
        set(${out_var} TRUE PARENT_SCOPE)
    else()
        set(${out_var} FALSE PARENT_SCOPE)
    endif()
endfunction()

# A static library that compiles the given modules' sources. The modules' own dependencies on
# system libraries (zlib, freetype, ...) and header-only helpers (VST3 SDK headers) come along;
# their dependencies on other modules are the libraries listed in DEPENDS.
function(_lumenite_add_juce_library target)
    cmake_parse_arguments(ARG "" "" "MODULES;DEPENDS" ${ARGN})
    add_library(${target} STATIC)
    foreach(module IN LISTS ARG_MODULES)
        get_target_property(sources juce::${module} INTERFACE_SOURCES)
        target_sources(${target} PRIVATE ${sources})
        get_target_property(links juce::${module} INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS links)
            _lumenite_is_juce_module("${link}" is_module)
            if(NOT is_module)
                # System libraries reach the programs' link; header-only helpers stay here.
                target_link_libraries(${target} PRIVATE ${link})
            endif()
        endforeach()
    endforeach()
    target_link_libraries(${target} PUBLIC LumeniteJuceConfig ${ARG_DEPENDS})
    # Of the plug-in's JucePlugin_* macros, JUCE's module sources read only the name (accessibility
    # clients see it) and flags for formats and features we don't build (undefined reads as 0).
    target_compile_definitions(${target} PRIVATE
        JucePlugin_Name="$<TARGET_PROPERTY:${LUMENITE_PLUGIN_TARGET},JUCE_PLUGIN_NAME>")
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# Picks the shipped or the hosting build of a library for the target being linked.
function(_lumenite_add_hosting_choice target shipped hosting)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE
        $<IF:$<BOOL:$<TARGET_PROPERTY:LUMENITE_PLUGIN_HOSTING>>,${hosting},${shipped}>)
endfunction()

# plugin_target: the juce_add_plugin target whose JucePlugin_* identity JUCE's sources see.
# definitions: JUCE_* options for every module. Further options (sanitizers, platform) are added
# to LumeniteJuceConfig by the caller.
function(lumenite_add_juce_libraries plugin_target)
    cmake_parse_arguments(ARG "" "" "DEFINITIONS" ${ARGN})
    set(LUMENITE_PLUGIN_TARGET ${plugin_target})

    # The settings every JUCE source and every source that includes JUCE is compiled with.
    add_library(LumeniteJuceConfig INTERFACE)
    if(LUMENITE_SANITIZER STREQUAL "")
        # JUCE's optimisation flags (sanitizer builds choose their own, CMakeLists.txt).
        target_link_libraries(LumeniteJuceConfig INTERFACE juce::juce_recommended_config_flags)
    endif()
    target_compile_definitions(LumeniteJuceConfig INTERFACE ${ARG_DEFINITIONS})
    foreach(module IN LISTS LUMENITE_JUCE_MODULES)
        target_include_directories(LumeniteJuceConfig INTERFACE
            $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(LumeniteJuceConfig INTERFACE
            $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
    endforeach()

    _lumenite_add_juce_library(LumeniteJuceAudio
        MODULES juce_core juce_audio_basics juce_audio_formats juce_dsp)

    _lumenite_add_juce_library(LumeniteJuceShippedEvents MODULES juce_events DEPENDS LumeniteJuceAudio)
    _lumenite_add_juce_library(LumeniteJuceHostingEvents MODULES juce_events DEPENDS LumeniteJuceAudio)
    target_compile_definitions(LumeniteJuceHostingEvents PUBLIC JUCE_MODAL_LOOPS_PERMITTED=1)
    _lumenite_add_hosting_choice(LumeniteJuceEvents LumeniteJuceShippedEvents LumeniteJuceHostingEvents)

    _lumenite_add_juce_library(LumeniteJuceGui
        MODULES juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
        DEPENDS LumeniteJuceEvents LumeniteJuceAudio)
    # On Windows juce_events calls into juce_gui_extra (ActiveX controls get their messages first).
    target_link_libraries(LumeniteJuceShippedEvents INTERFACE $<LINK_ONLY:LumeniteJuceGui>)
    target_link_libraries(LumeniteJuceHostingEvents INTERFACE $<LINK_ONLY:LumeniteJuceGui>)

    _lumenite_add_juce_library(LumeniteJuceShippedProcessors MODULES juce_audio_processors DEPENDS LumeniteJuceGui)
    _lumenite_add_juce_library(LumeniteJuceHostingProcessors MODULES juce_audio_processors DEPENDS LumeniteJuceGui)
    # Hosting VST2 needs the VST2 headers, which the plug-in target gets from JUCE.
    target_compile_definitions(LumeniteJuceHostingProcessors PUBLIC JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_VST=1)
    target_link_libraries(LumeniteJuceHostingProcessors PUBLIC juce_vst2_sdk)
    _lumenite_add_hosting_choice(LumeniteJuceProcessors LumeniteJuceShippedProcessors LumeniteJuceHostingProcessors)

    # Neither hosting library is built unless a target with LUMENITE_PLUGIN_HOSTING links it.
    set_target_properties(LumeniteJuceHostingEvents LumeniteJuceHostingProcessors PROPERTIES EXCLUDE_FROM_ALL ON)
endfunction()
