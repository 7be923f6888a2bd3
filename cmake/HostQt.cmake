# The building machine's Qt, for the cross toolchain files: Qt's code
# generators (moc, uic, rcc) are programs of the building machine, and Qt's
# CMake packages look for them under QT_HOST_PATH; Debian keeps their CMake
# packages in the building machine's multiarch folder. A value given on the
# command line (as scripts/build-qt-windows.sh gives both) is kept.
if(NOT DEFINED QT_HOST_PATH)
  set(QT_HOST_PATH /usr)
endif()
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR)
  execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
                  OUTPUT_VARIABLE velmorin_build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE velmorin_status)
  if(NOT velmorin_status EQUAL 0)
    message(FATAL_ERROR "dpkg-architecture failed (Debian: dpkg-dev); it names the folder of "
                        "this machine's Qt CMake packages.")
  endif()
  set(QT_HOST_PATH_CMAKE_DIR ${QT_HOST_PATH}/lib/${velmorin_build_multiarch}/cmake)
endif()
