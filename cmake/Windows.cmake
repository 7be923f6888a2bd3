# What a Windows build needs beyond the portable code: the MinGW-w64
# runtime the DLLs come with, the programs run under Wine on this machine
# (CTest's emulator), the icon resource, and a reproducible PE header.
#
# Include this from the top-level CMakeLists.txt after find_package(Qt6) and
# before any target is added: the emulator is a property targets take when
# they are created.

if(NOT WIN32)
  message(FATAL_ERROR "cmake/Windows.cmake is for Windows builds only.")
endif()

# The linker writes the build time into the PE header unless told not to;
# the installer and the zip must be the same bytes from any two builds.
target_link_options(velmorin_options INTERFACE -Wl,--no-insert-timestamp)

# The DLLs the programs load at run time: Qt's and those of the MinGW-w64
# runtime (the C++ library, the unwinder, the threads, the stack protector).
get_target_property(velmorin_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT velmorin_qt_core_dll)
  get_target_property(velmorin_qt_core_dll Qt6::Core LOCATION)
endif()
get_filename_component(VELMORIN_QT_BIN_DIR ${velmorin_qt_core_dll} DIRECTORY)
get_filename_component(VELMORIN_QT_PREFIX ${VELMORIN_QT_BIN_DIR} DIRECTORY)

set(VELMORIN_MINGW_RUNTIME_DLLS)
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The MinGW-w64 runtime ${dll} was not found by ${CMAKE_CXX_COMPILER}")
  endif()
  get_filename_component(path ${path} REALPATH)
  list(APPEND VELMORIN_MINGW_RUNTIME_DLLS ${path})
endforeach()

# CTest runs the Windows programs through Wine, in a Wine prefix of the
# build's own (tests/windows/wine-run.sh.in says how it is set up), with
# Qt's and the runtime's DLLs on Wine's search path.
find_program(VELMORIN_WINE64 NAMES wine64 wine PATHS /usr/lib/wine NO_CACHE)
if(VELMORIN_WINE64 AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(dll_dirs ${VELMORIN_QT_BIN_DIR})
  foreach(dll IN LISTS VELMORIN_MINGW_RUNTIME_DLLS)
    get_filename_component(dir ${dll} DIRECTORY)
    list(APPEND dll_dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dll_dirs)
  set(VELMORIN_WINEPATH)
  foreach(dir IN LISTS dll_dirs)
    # Wine's drive Z: is this machine's root.
    string(REPLACE "/" "\\" windows_dir "Z:${dir}")
    string(APPEND VELMORIN_WINEPATH "${windows_dir};")
  endforeach()
  set(VELMORIN_WINEPREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
  # The offscreen platform on Windows draws with the fonts of one folder:
  # Debian's Liberation fonts (the metrics of the fonts the window asks for)
  # and DejaVu, linked into the build folder.
  set(VELMORIN_WINDOWS_TEST_FONTS ${PROJECT_BINARY_DIR}/windows/fonts)
  file(GLOB fonts /usr/share/fonts/truetype/liberation/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf)
  if(NOT fonts)
    message(WARNING "No Liberation or DejaVu fonts (Debian: fonts-liberation): the widget tests "
                    "under Wine will have no fonts")
  endif()
  file(REMOVE_RECURSE ${VELMORIN_WINDOWS_TEST_FONTS})
  file(MAKE_DIRECTORY ${VELMORIN_WINDOWS_TEST_FONTS})
  foreach(font IN LISTS fonts)
    get_filename_component(name ${font} NAME)
    file(CREATE_LINK ${font} ${VELMORIN_WINDOWS_TEST_FONTS}/${name} SYMBOLIC)
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/tests/windows/wine-run.sh.in
                 ${PROJECT_BINARY_DIR}/wine-run.sh @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run.sh)
elseif(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(STATUS "Wine not found (Debian: wine64): the Windows programs cannot run here")
endif()

# The icon of the .exe, which Explorer, the Start menu and the taskbar show:
# an .ico rendered from the one drawing at build time, its 256 px size kept
# as PNG inside, as Windows reads it.
find_program(VELMORIN_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(VELMORIN_ICOTOOL icotool REQUIRED)
set(VELMORIN_WINDOWS_ICON ${PROJECT_BINARY_DIR}/windows/velmorin.ico)
set(icon_svg ${PROJECT_SOURCE_DIR}/resources/desktop/${VELMORIN_APP_ID}.svg)
set(icon_small)
foreach(size IN ITEMS 16 24 32 48 64 128)
  list(APPEND icon_small ${PROJECT_BINARY_DIR}/windows/icon-${size}.png)
endforeach()
set(icon_large ${PROJECT_BINARY_DIR}/windows/icon-256.png)
set(render_commands)
foreach(png IN LISTS icon_small icon_large)
  string(REGEX MATCH "[0-9]+\\.png$" size ${png})
  string(REPLACE ".png" "" size ${size})
  list(APPEND render_commands COMMAND ${VELMORIN_RSVG_CONVERT} --width=${size} --height=${size}
       --output=${png} ${icon_svg})
endforeach()
add_custom_command(
  OUTPUT ${VELMORIN_WINDOWS_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/windows
  ${render_commands}
  COMMAND ${VELMORIN_ICOTOOL} --create --output=${VELMORIN_WINDOWS_ICON} ${icon_small}
          --raw=${icon_large}
  DEPENDS ${icon_svg}
  COMMENT "Making the Windows icon"
  VERBATIM)
add_custom_target(velmorin_windows_icon DEPENDS ${VELMORIN_WINDOWS_ICON})

enable_language(RC)
set(icon_rc ${PROJECT_BINARY_DIR}/windows/icon.rc)
# windres reads the file name as a C string: backslashes would need doubling.
file(WRITE ${icon_rc}.in "// The program's icon, first in the file: Windows shows the first.\n"
                         "1 ICON \"@VELMORIN_WINDOWS_ICON@\"\n")
configure_file(${icon_rc}.in ${icon_rc} @ONLY)
set_source_files_properties(${icon_rc} PROPERTIES OBJECT_DEPENDS ${VELMORIN_WINDOWS_ICON})
# A library of its own: the C++ warning flags of velmorin_options mean
# nothing to windres.
add_library(velmorin_windows_icon_resource OBJECT ${icon_rc})
add_dependencies(velmorin_windows_icon_resource velmorin_windows_icon)
