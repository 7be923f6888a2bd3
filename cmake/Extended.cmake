# The number rules compute in the x87 80-bit extended type. Where long double
# is that type (x86) the processor does the arithmetic; elsewhere (aarch64,
# where long double is IEEE binary128) calc rounds every step to extended in
# software with MPFR. VELMORIN_SOFT_EXTENDED=ON forces the software path on
# x86 as well, so that it can be tested against the processor there.
#
# Sets VELMORIN_LONG_DOUBLE_IS_X87 and VELMORIN_EXTENDED_EMULATED, and the
# imported target velmorin::mpfr when emulated.

option(VELMORIN_SOFT_EXTENDED
       "Emulate the extended arithmetic with MPFR even where long double is the x87 type" OFF)

include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381);
int main() { return 0; }
]=] VELMORIN_LONG_DOUBLE_IS_X87)

if(VELMORIN_SOFT_EXTENDED OR NOT VELMORIN_LONG_DOUBLE_IS_X87)
  set(VELMORIN_EXTENDED_EMULATED ON)
  # Plain library look-ups, which also find the target's libraries in a
  # multiarch cross build (CMAKE_LIBRARY_ARCHITECTURE).
  find_path(VELMORIN_MPFR_INCLUDE_DIR mpfr.h)
  find_library(VELMORIN_MPFR_LIBRARY mpfr)
  find_library(VELMORIN_GMP_LIBRARY gmp)
  if(NOT VELMORIN_MPFR_INCLUDE_DIR OR NOT VELMORIN_MPFR_LIBRARY OR NOT VELMORIN_GMP_LIBRARY)
    message(FATAL_ERROR "The extended arithmetic is emulated in this build and needs MPFR "
                        "and GMP (Debian: libmpfr-dev libgmp-dev for the target architecture).")
  endif()
  add_library(velmorin_mpfr INTERFACE)
  target_include_directories(velmorin_mpfr SYSTEM INTERFACE ${VELMORIN_MPFR_INCLUDE_DIR})
  target_link_libraries(velmorin_mpfr INTERFACE ${VELMORIN_MPFR_LIBRARY} ${VELMORIN_GMP_LIBRARY})
  add_library(velmorin::mpfr ALIAS velmorin_mpfr)
  message(STATUS "Extended arithmetic: emulated with MPFR (${VELMORIN_MPFR_LIBRARY})")
else()
  set(VELMORIN_EXTENDED_EMULATED OFF)
  message(STATUS "Extended arithmetic: the processor's x87 long double")
endif()
