# Cross-building for 64-bit Windows on Debian with MinGW-w64
# (g++-mingw-w64-x86-64-posix) against a Qt for Windows built from Debian's
# own source by scripts/build-qt-windows.sh:
#
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=<the Qt for Windows prefix>
#
# scripts/build-qt-windows.sh builds that Qt with this file too. The Windows
# programs run under Wine: the project sets CTest's emulator itself
# (cmake/Windows.cmake), since Qt's own build needs none.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(velmorin_mingw_triplet x86_64-w64-mingw32)
# The posix thread model: std::thread and std::mutex, which Qt needs, exist
# only there (the win32 model lacks them with GCC 12).
set(CMAKE_C_COMPILER ${velmorin_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${velmorin_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${velmorin_mingw_triplet}-windres)
set(CMAKE_AR ${velmorin_mingw_triplet}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${velmorin_mingw_triplet}-ranlib CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${velmorin_mingw_triplet}-objdump CACHE FILEPATH "")
set(CMAKE_STRIP ${velmorin_mingw_triplet}-strip CACHE FILEPATH "")

# Libraries, headers and CMake packages only from the MinGW-w64 root and the
# prefixes given (Qt for Windows, GoogleTest for Windows): never this
# machine's own Linux ones. Programs (moc, windres, wine) are this machine's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${velmorin_mingw_triplet} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's code generators (moc, uic, rcc) from the building machine's Qt.
include(${CMAKE_CURRENT_LIST_DIR}/HostQt.cmake)
