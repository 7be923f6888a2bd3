# A build that compiles no source or build folder path into the program, so
# that the package is the same bytes from any folder (scripts/build-package.sh
# turns this on).
#
# Include this from the top-level CMakeLists.txt after velmorin_options is
# defined.

option(VELMORIN_REPRODUCIBLE
       "Compile no source or build folder path into the program (scripts/build-package.sh)" OFF)

if(NOT TARGET velmorin_options)
  message(FATAL_ERROR "cmake/Reproducible.cmake: define velmorin_options first.")
endif()

if(VELMORIN_REPRODUCIBLE)
  # Paths in the debug information (which the build id hashes) and in
  # __FILE__ are written relative to the source folder, and to the build
  # folder for generated files. GCC takes the last matching map, so the build
  # folder, which may lie inside the source folder, comes second.
  target_compile_options(velmorin_options INTERFACE
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()
