# add_gauge_module(NAME <name> SOURCES <src>... RESOURCES <dir> LANGUAGE <id>)
#
# Builds one gauge module file, <name>.so (<name>.gau on Windows), that
# exports only Linkage, ImportTable and, elsewhere than on Windows, its
# resource directory. The bitmaps in <dir> (<id>.bmp) and its version.txt go
# into it in resource language <id>: on Windows as real resources from a
# resource script generated at build time, elsewhere embedded by tools/embed.
#
# The module's own sources are compiled once, into the object library
# <name>_objects, which the module file is made of. A test that drives the
# records and callbacks directly links <name>_objects, with a service table
# of its own in ImportTable.panels, instead of compiling the sources again.

# The module file's suffix, for whatever needs to find a module by name.
if(WIN32)
    set(GAUGE_MODULE_SUFFIX ".gau")
else()
    set(GAUGE_MODULE_SUFFIX ".so")
endif()

set(GAUGE_RC_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/gauge_rc.cmake")

function(add_gauge_module)
    cmake_parse_arguments(GM "" "NAME;RESOURCES;LANGUAGE" "SOURCES" ${ARGN})

    add_library(${GM_NAME}_objects OBJECT ${GM_SOURCES})
    target_include_directories(${GM_NAME}_objects PUBLIC "${PROJECT_SOURCE_DIR}")
    set_target_properties(${GM_NAME}_objects PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)

    file(GLOB resource_files CONFIGURE_DEPENDS "${GM_RESOURCES}/*.bmp" "${GM_RESOURCES}/version.txt")
    list(SORT resource_files)
    if(WIN32)
        set(generated "${CMAKE_CURRENT_BINARY_DIR}/${GM_NAME}_resources.rc")
        add_custom_command(
            OUTPUT "${generated}"
            COMMAND "${CMAKE_COMMAND}" "-DRESOURCES=${GM_RESOURCES}" "-DLANGUAGE=${GM_LANGUAGE}"
                    "-DMODULE=${GM_NAME}" "-DOUTPUT=${generated}" -P "${GAUGE_RC_SCRIPT}"
            DEPENDS "${GAUGE_RC_SCRIPT}" ${resource_files}
            COMMENT "Writing the resource script of ${GM_NAME}"
            VERBATIM)
        # The script names the bitmaps; the resource compiler reads them.
        set_source_files_properties("${generated}" PROPERTIES OBJECT_DEPENDS "${resource_files}")
    else()
        set(generated "${CMAKE_CURRENT_BINARY_DIR}/${GM_NAME}_resources.cpp")
        add_custom_command(
            OUTPUT "${generated}"
            COMMAND embed "${generated}" ${GM_LANGUAGE} ${resource_files}
            DEPENDS embed ${resource_files}
            COMMENT "Embedding the resources of ${GM_NAME}"
            VERBATIM)
    endif()
    add_library(${GM_NAME} MODULE $<TARGET_OBJECTS:${GM_NAME}_objects> "${generated}"
                "${PROJECT_SOURCE_DIR}/host/module_entry.cpp")
    target_include_directories(${GM_NAME} PRIVATE "${PROJECT_SOURCE_DIR}")
    set_target_properties(${GM_NAME} PROPERTIES
        PREFIX ""
        OUTPUT_NAME "${GM_NAME}"
        SUFFIX "${GAUGE_MODULE_SUFFIX}"
        LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/gauges"
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    if(WIN32)
        # Subsystem and system version 5.0: Windows 2000 loads it. A Release
        # build links it stripped (-s), as the download ships it, so that
        # every Windows test runs on the bytes that simmers get.
        target_link_options(${GM_NAME} PRIVATE
            "-Wl,--major-subsystem-version,5,--minor-subsystem-version,0"
            "-Wl,--major-os-version,5,--minor-os-version,0"
            "$<$<CONFIG:Release,MinSizeRel>:-s>")
    else()
        target_link_options(${GM_NAME} PRIVATE "-Wl,--no-undefined")
    endif()
endfunction()
