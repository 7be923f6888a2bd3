# Cross-building for 64-bit ARM Linux (arm64) on a Debian machine of another
# processor, with Debian's cross compiler and the arm64 libraries installed
# through multiarch (scripts/install-deps.sh arm64):
#
#   cmake -S . -B build-arm64 -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#
# The arm64 programs run under qemu-user, called explicitly (the machine need
# not register qemu with binfmt_misc): CTest runs the tests, and the build the
# version resource's generator, through CMAKE_CROSSCOMPILING_EMULATOR.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The multiarch folders (/usr/lib/aarch64-linux-gnu and its cmake/ folder)
# hold the arm64 libraries and their CMake packages beside this machine's own.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# -L / takes the arm64 dynamic loader and libraries from their multiarch
# places in this machine's own root.
find_program(VELMORIN_QEMU_AARCH64 qemu-aarch64-static)
if(NOT VELMORIN_QEMU_AARCH64)
  message(FATAL_ERROR "qemu-aarch64-static not found (Debian: qemu-user-static); "
                      "scripts/install-deps.sh arm64 installs it.")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMORIN_QEMU_AARCH64} -L /)

# Qt's code generators (moc, uic, rcc) from the building machine's Qt.
include(${CMAKE_CURRENT_LIST_DIR}/HostQt.cmake)
