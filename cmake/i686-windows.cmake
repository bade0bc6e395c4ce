# i686-windows.cmake - the toolchain of the 32-bit Windows build: the module
# files as the simulator loads them (KVX.gau, ...), built with mingw-w64.
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/i686-windows.cmake
#
# The win32-threads compiler variant: its runtime needs no thread library
# and nothing newer than Windows 2000. Code is for the i686 instruction set
# (Pentium Pro, Pentium II, Athlon) with x87 arithmetic and no SSE; the C++
# and compiler runtimes are linked in, so a module file imports only system
# DLLs. Programs built here (tests) run under wine, through
# scripts/wine-run.sh.
set(CMAKE_SYSTEM_NAME      Windows)
set(CMAKE_SYSTEM_VERSION   5.0)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(gauges_target_triple i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${gauges_target_triple}-gcc-win32)
set(CMAKE_CXX_COMPILER ${gauges_target_triple}-g++-win32)
set(CMAKE_RC_COMPILER  ${gauges_target_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${gauges_target_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows 2000 is the oldest system the headers offer interfaces of.
set(gauges_target_flags "-march=i686 -mfpmath=387 -mno-sse -D_WIN32_WINNT=0x0500 -DWINVER=0x0500")
set(CMAKE_C_FLAGS_INIT   "${gauges_target_flags}")
set(CMAKE_CXX_FLAGS_INIT "${gauges_target_flags}")
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static")
endforeach()

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh")
