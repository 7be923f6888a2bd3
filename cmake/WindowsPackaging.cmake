# What a Windows user downloads, made by `cpack` in the build folder:
#   Velmorin-<version>-win64.exe  an installer (NSIS): per user, no administrator
#                                 rights, a Start-menu entry, an uninstaller
#   Velmorin-<version>-win64.zip  the same files to unpack and run anywhere
# Both hold the program, the DLLs it loads (Qt's, its platform and style
# plugins, the MinGW-w64 runtime) and their licences, stripped.
#
# Include this from the top-level CMakeLists.txt after add_subdirectory(app)
# and cmake/Windows.cmake.

if(NOT TARGET velmorin OR NOT VELMORIN_MINGW_RUNTIME_DLLS)
  message(FATAL_ERROR "cmake/WindowsPackaging.cmake: add_subdirectory(app) and "
                      "cmake/Windows.cmake must come first.")
endif()

# Everything in one folder: Windows finds a program's DLLs beside it, and
# Qt its plugins in the platforms/ and styles/ folders there.
install(TARGETS velmorin RUNTIME DESTINATION .)
set(dlls $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
         ${VELMORIN_MINGW_RUNTIME_DLLS})
install(FILES ${dlls} DESTINATION .)
# Without a platform plugin Qt cannot start; the style plugin gives the
# controls the look of Windows' own.
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

# A stripped install (cpack, cmake --install --strip) strips the DLLs too:
# Qt's keep their symbol tables otherwise, about half their size.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(dll IN LISTS dlls)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# The licences: the program's own, Qt's (with Debian's copyright file, which
# names the licence of each library bundled into Qt's DLLs), the MinGW-w64
# runtime's (GCC's runtime library exception, winpthreads).
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME Velmorin.txt)
install(DIRECTORY ${VELMORIN_QT_PREFIX}/licenses/ DESTINATION licenses/Qt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licenses
        RENAME MinGW-w64-GCC-runtime.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licenses
        RENAME MinGW-w64-winpthreads.txt)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Velmorin)
set(CPACK_PACKAGE_VENDOR "The Velmorin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Spindle speeds and feed rates for the milling machine and the lathe")
set(CPACK_PACKAGE_FILE_NAME Velmorin-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmorin)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Velmorin)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# Our own installer script (resources/windows/NSIS.template.in): CMake's
# installs for all users where it can, with administrator rights.
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/resources/windows)
set(CPACK_NSIS_DISPLAY_NAME Velmorin)
set(CPACK_NSIS_PACKAGE_NAME Velmorin)
set(CPACK_NSIS_MUI_ICON ${VELMORIN_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${VELMORIN_WINDOWS_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME velmorin.exe)
# The zip unpacks into one folder of its own name: CPack's default for
# archives (and not for NSIS).

include(CPack)
