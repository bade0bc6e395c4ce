# Module code under the supervisor: module files whose code crashes or never
# returns (faulty_<variant>, faulty_module.cpp), driven through the commands,
# each ending with the message that says where and the refused-run status.
# The commands that draw (render, sweep, serve) and the damaged ELF files
# are the Linux build's; probe and info run in both.
set(faulty_variants crash loop init)
foreach(variant ${faulty_variants})
    add_library(faulty_${variant} MODULE faulty_module.cpp)
    target_include_directories(faulty_${variant} PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_definitions(faulty_${variant} PRIVATE FAULTY_${variant})
    set_target_properties(faulty_${variant} PROPERTIES
        PREFIX ""
        SUFFIX "${GAUGE_MODULE_SUFFIX}"
        LIBRARY_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/modules"
        CXX_VISIBILITY_PRESET hidden)
    if(GAUGES_SANITIZE)
        # Their faults are the plain ones of a module built without checks:
        # the sanitizers would stop the run in the module before it faults.
        target_compile_options(faulty_${variant} PRIVATE -fno-sanitize=all)
    endif()
endforeach()

set(supervise_sources supervise_test.cpp)
if(TARGET panelhost_draw)
    list(APPEND supervise_sources supervise_commands_test.cpp)
endif()
add_area_test(supervise_test ${supervise_sources})
target_link_libraries(supervise_test PRIVATE test_support)
target_compile_definitions(supervise_test PRIVATE
    FAULTY_MODULE_DIR="${test_paths_drive}${CMAKE_CURRENT_BINARY_DIR}/modules")
add_dependencies(supervise_test panelhost faulty_crash faulty_loop faulty_init)
if(TARGET fixture)
    add_dependencies(supervise_test fixture)
endif()
