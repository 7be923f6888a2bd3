# Debian's hardening for every build that makes the program for use: the
# flags come from dpkg-buildflags (with every hardening feature asked for),
# for the architecture the compiler builds for, so a cross build gets that
# architecture's flags. The optimisation and debug flags dpkg-buildflags also
# prints are left to CMAKE_BUILD_TYPE.
#
# Include this from the top-level CMakeLists.txt after velmorin_options is
# defined and before any target is added: position-independent code is a
# property targets take when they are created.
#
# Sanitizer and fuzz builds keep their own flags: their runtimes instrument
# the same calls and the stack, and they are never installed.

option(VELMORIN_HARDEN "Compile and link with Debian's hardening flags (dpkg-buildflags)" ON)

if(NOT TARGET velmorin_options)
  message(FATAL_ERROR "cmake/Hardening.cmake: define velmorin_options first.")
endif()

if(NOT VELMORIN_HARDEN OR VELMORIN_SANITIZE OR VELMORIN_FUZZ)
  return()
endif()

if(WIN32)
  # Windows has no Debian architecture for dpkg-buildflags to answer for;
  # these are the protections a Windows program is expected to carry.
  # - The stack protector and the fortified library calls: MinGW-w64 has
  #   them in libssp (libssp-0.dll, shipped beside the program), which the
  #   compiler driver links when it is given the stack protector flag.
  # - Address space layout randomisation with high-entropy 64-bit addresses
  #   (needs the relocations --dynamicbase keeps) and data execution
  #   prevention, asked for by name although the linker of Debian 12 sets
  #   them by default: a toolchain that does not fails to link rather than
  #   dropping them. The PE linker has no -z relro or -z now.
  target_compile_options(velmorin_options INTERFACE -fstack-protector-strong
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
  target_link_options(velmorin_options INTERFACE -fstack-protector-strong
    -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
  message(STATUS "Hardening for Windows: -fstack-protector-strong, -D_FORTIFY_SOURCE=2 "
                 "(optimised builds), ASLR with high entropy, DEP")
  return()
endif()

if(EMSCRIPTEN)
  # WebAssembly has no native stack to smash, no addresses to randomise and
  # no pages to make non-executable: the module runs in the browser's
  # sandbox, whose checks (bounds of memory, types of indirect calls) hold
  # whatever the compiler is told. The fortified library calls need glibc.
  message(STATUS "Hardening: the browser's sandbox (no flags for WebAssembly)")
  return()
endif()

find_program(VELMORIN_DPKG_BUILDFLAGS dpkg-buildflags)
find_program(VELMORIN_DPKG_ARCHITECTURE dpkg-architecture)
if(NOT VELMORIN_DPKG_BUILDFLAGS OR NOT VELMORIN_DPKG_ARCHITECTURE)
  message(WARNING "dpkg-buildflags not found (Debian: dpkg-dev): building without Debian's "
                  "hardening flags.")
  return()
endif()

# The Debian architecture of the compiler's target, from its multiarch
# triplet (x86_64-linux-gnu -> amd64, aarch64-linux-gnu -> arm64). A cross
# build may also set VELMORIN_DEB_HOST_ARCH itself.
if(NOT VELMORIN_DEB_HOST_ARCH)
  set(triplet_arg)
  if(CMAKE_LIBRARY_ARCHITECTURE)
    set(triplet_arg -t ${CMAKE_LIBRARY_ARCHITECTURE})
  endif()
  execute_process(
    COMMAND ${VELMORIN_DPKG_ARCHITECTURE} ${triplet_arg} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE host_arch
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
  set(VELMORIN_DEB_HOST_ARCH ${host_arch} CACHE STRING
      "Debian architecture the hardening flags are taken for")
endif()

function(velmorin_dpkg_buildflags var flag)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${VELMORIN_DEB_HOST_ARCH}
            DEB_BUILD_MAINT_OPTIONS=hardening=+all ${VELMORIN_DPKG_BUILDFLAGS} --get ${flag}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${var} ${flags} PARENT_SCOPE)
endfunction()

velmorin_dpkg_buildflags(cppflags CPPFLAGS)
velmorin_dpkg_buildflags(cxxflags CXXFLAGS)
velmorin_dpkg_buildflags(ldflags LDFLAGS)

set(compile_flags)
set(fortify_flags)
foreach(flag IN LISTS cppflags cxxflags)
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    list(APPEND fortify_flags ${flag})
  elseif(NOT flag MATCHES "^-(g|O)" AND NOT flag MATCHES "^-f(file|debug|macro)-prefix-map=")
    list(APPEND compile_flags ${flag})
  endif()
endforeach()

# Newer dpkg releases add these for the architectures that have them; the
# compiler of Debian 12 knows them already.
include(CheckCXXCompilerFlag)
set(extra_flags)
if(VELMORIN_DEB_HOST_ARCH STREQUAL "amd64")
  list(APPEND extra_flags -fcf-protection)
endif()
if(VELMORIN_DEB_HOST_ARCH MATCHES "^(amd64|arm64)$")
  list(APPEND extra_flags -fstack-clash-protection)
endif()
foreach(flag IN LISTS extra_flags)
  if(NOT flag IN_LIST compile_flags)
    string(MAKE_C_IDENTIFIER "VELMORIN_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      list(APPEND compile_flags ${flag})
    endif()
  endif()
endforeach()

target_compile_options(velmorin_options INTERFACE ${compile_flags})
# The fortified library calls need the optimiser to know the object sizes;
# without optimisation glibc warns and leaves them out.
target_compile_options(velmorin_options INTERFACE
                       "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${fortify_flags}>")
target_link_options(velmorin_options INTERFACE ${ldflags})

# Position-independent executables, so that the program loads at a random
# address. Debian's compiler does this by default; another one is asked to.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

message(STATUS "Hardening for ${VELMORIN_DEB_HOST_ARCH}: ${compile_flags} "
               "${fortify_flags} (optimised builds) ${ldflags}")
