# The libFuzzer build (scripts/fuzz.sh): coverage feedback in every library a
# fuzz target reaches, and the sanitizers the targets run under. The targets
# themselves (tests/fuzz/) link the fuzzer. Such a build is never installed.
#
# Include this from the top-level CMakeLists.txt after velmorin_options is
# defined.

option(VELMORIN_FUZZ "Build the libFuzzer targets (clang only; see scripts/fuzz.sh)" OFF)

if(NOT TARGET velmorin_options)
  message(FATAL_ERROR "cmake/Fuzzing.cmake: define velmorin_options first.")
endif()

if(VELMORIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELMORIN_FUZZ needs clang (libFuzzer); configure with "
                        "-DCMAKE_CXX_COMPILER=clang++ (scripts/fuzz.sh does).")
  endif()
  target_compile_options(velmorin_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(velmorin_options INTERFACE -fsanitize=address,undefined)
endif()
