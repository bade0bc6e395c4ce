# add_gauge_module(NAME <name> SOURCES <src>... RESOURCES <dir> LANGUAGE <id>)
#
# Builds one gauge module file, <name>.so (<name>.gau on Windows), that
# exports only Linkage, ImportTable and its resource directory. The bitmaps
# in <dir> (<id>.bmp) and an optional version.txt are embedded into it.
#
# The module's own sources are compiled once, into the object library
# <name>_objects, which the module file is made of. A test that drives the
# records and callbacks directly links <name>_objects, with a service table
# of its own in ImportTable.panels, instead of compiling the sources again.
function(add_gauge_module)
    cmake_parse_arguments(GM "" "NAME;RESOURCES;LANGUAGE" "SOURCES" ${ARGN})

    add_library(${GM_NAME}_objects OBJECT ${GM_SOURCES})
    target_include_directories(${GM_NAME}_objects PUBLIC "${PROJECT_SOURCE_DIR}")
    set_target_properties(${GM_NAME}_objects PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)

    file(GLOB resource_files CONFIGURE_DEPENDS "${GM_RESOURCES}/*.bmp" "${GM_RESOURCES}/version.txt")
    list(SORT resource_files)
    set(generated "${CMAKE_CURRENT_BINARY_DIR}/${GM_NAME}_resources.cpp")
    add_custom_command(
        OUTPUT "${generated}"
        COMMAND embed "${generated}" ${GM_LANGUAGE} ${resource_files}
        DEPENDS embed ${resource_files}
        COMMENT "Embedding the resources of ${GM_NAME}"
        VERBATIM)
    add_library(${GM_NAME} MODULE $<TARGET_OBJECTS:${GM_NAME}_objects> "${generated}"
                "${PROJECT_SOURCE_DIR}/host/module_entry.cpp")
    target_include_directories(${GM_NAME} PRIVATE "${PROJECT_SOURCE_DIR}")
    set_target_properties(${GM_NAME} PROPERTIES
        PREFIX ""
        OUTPUT_NAME "${GM_NAME}"
        LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/gauges"
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    if(WIN32)
        set_target_properties(${GM_NAME} PROPERTIES SUFFIX ".gau")
    else()
        set_target_properties(${GM_NAME} PROPERTIES SUFFIX ".so")
        target_link_options(${GM_NAME} PRIVATE "-Wl,--no-undefined")
    endif()
endfunction()
