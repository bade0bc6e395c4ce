# The sanitizers of the checked builds, and the libFuzzer harnesses.
#
# GAUGES_SANITIZERS is the one list of sanitizers: the GAUGES_SANITIZE build
# and the fuzz builds both use it.
#
# fuzz_instrumented(<target>)
#     Compiles a library that a harness exercises for the fuzzer's coverage
#     and under the sanitizers; whatever links it takes the sanitizer runtimes.
#
# add_fuzz_harness(<name> <source>...)
#     A libFuzzer program (LLVMFuzzerTestOneInput) under the sanitizers.
#
# Both exist only with GAUGES_FUZZ=ON, which needs clang.
set(GAUGES_SANITIZERS address,undefined,float-cast-overflow)

if(GAUGES_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "GAUGES_FUZZ needs clang (CC=clang CXX=clang++)")
endif()

function(fuzz_instrumented target)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,${GAUGES_SANITIZERS})
    target_link_options(${target} INTERFACE -fsanitize=${GAUGES_SANITIZERS})
endfunction()

function(add_fuzz_harness name)
    add_executable(${name} ${ARGN})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,${GAUGES_SANITIZERS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,${GAUGES_SANITIZERS})
endfunction()
