# package.cmake - the simmer's download, made by the Windows build:
#
#   cmake --build build-win --target package
#
# writes build-win/QR410-panel-gauges-<version>-win32.zip, the project's
# version in its name, laid out as the simulator's own folders are:
# Gauges/<module>.gau (Release, stripped at link), kvx.dat for the main
# folder, Aircraft/<folder>/panel/ for each example panel, readme.txt and
# checksums.txt. packaging/download_files.py lays the files out in
# build-win/download/ as part of the build; CPack zips that folder as it
# stands. tests/package checks the zip.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    message(WARNING "The download is made from a Release build (stripped module files); "
                    "this one is ${CMAKE_BUILD_TYPE}")
endif()

set(GAUGES_DOWNLOAD_NAME "QR410-panel-gauges-${PROJECT_VERSION}-win32")
set(GAUGES_DOWNLOAD_DIR "${PROJECT_BINARY_DIR}/download")
set(GAUGES_DOWNLOAD_ZIP "${PROJECT_BINARY_DIR}/${GAUGES_DOWNLOAD_NAME}.zip")
set(GAUGES_DOWNLOAD_UNPACKED "${PROJECT_BINARY_DIR}/download-unpacked") # where tests/package unpacks it
set(GAUGES_DOWNLOAD_MODULES KVX qlm_attdir QR410_Instruments)
# The example panels: panels/<name> goes to Aircraft/<folder>/panel/.
#                            name  folder
set(GAUGES_DOWNLOAD_PANELS   heli  QR410_Helicopter_Panel
                             demo  KVX_Attdir_Demo_Panel)

set(download_script "${PROJECT_SOURCE_DIR}/packaging/download_files.py")
set(download_arguments "")
set(download_inputs
    "${download_script}"
    "${PROJECT_SOURCE_DIR}/packaging/readme.txt.in"
    "${PROJECT_SOURCE_DIR}/packaging/license.txt"
    "${PROJECT_SOURCE_DIR}/panels/demo/kvx.dat")
foreach(module ${GAUGES_DOWNLOAD_MODULES})
    list(APPEND download_arguments --gauge "$<TARGET_FILE:${module}>")
    list(APPEND download_inputs "$<TARGET_FILE:${module}>")
endforeach()
set(panels ${GAUGES_DOWNLOAD_PANELS})
while(panels)
    list(POP_FRONT panels name folder)
    list(APPEND download_arguments --panel "${name}=${folder}")
    file(GLOB panel_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/panels/${name}/*")
    list(APPEND download_inputs ${panel_files})
endwhile()

set(download_stamp "${PROJECT_BINARY_DIR}/download.stamp")
add_custom_command(
    OUTPUT "${download_stamp}"
    COMMAND "${Python3_EXECUTABLE}" "${download_script}" "${GAUGES_DOWNLOAD_DIR}" "${PROJECT_VERSION}"
            "${PROJECT_SOURCE_DIR}" ${download_arguments}
    COMMAND "${CMAKE_COMMAND}" -E touch "${download_stamp}"
    DEPENDS ${download_inputs} ${GAUGES_DOWNLOAD_MODULES}
    COMMENT "Laying out the download in ${GAUGES_DOWNLOAD_DIR}"
    VERBATIM)
add_custom_target(download_files ALL DEPENDS "${download_stamp}")

# Only the download's component is packed: whatever else the project comes
# to install stays out of the zip.
install(DIRECTORY "${GAUGES_DOWNLOAD_DIR}/" DESTINATION . COMPONENT download)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME "QR410-panel-gauges")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "${GAUGES_DOWNLOAD_NAME}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF) # unpacked, its folders are the simulator's
set(CPACK_COMPONENTS_ALL download)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_STRIP_FILES OFF) # the module files are stripped at link, and the zip holds them as built
set(CPACK_OUTPUT_FILE_PREFIX "${PROJECT_BINARY_DIR}")
include(CPack)
