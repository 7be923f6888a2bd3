# AddressSanitizer and UndefinedBehaviorSanitizer over every target, for the
# test runs that look for memory and undefined-behaviour faults (make
# sanitize-test). Such a build is never installed.
#
# Include this from the top-level CMakeLists.txt after velmorin_options is
# defined. tests/ adds the leak suppressions when this is on.

option(VELMORIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(NOT TARGET velmorin_options)
  message(FATAL_ERROR "cmake/Sanitizers.cmake: define velmorin_options first.")
endif()

if(VELMORIN_SANITIZE)
  # Recover from nothing: the first report fails the test that caused it.
  target_compile_options(velmorin_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(velmorin_options INTERFACE -fsanitize=address,undefined)
endif()
