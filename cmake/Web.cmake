# The browser build (Emscripten, with Qt for WebAssembly): what it needs
# beyond the portable code. The program is one module (velmorin.wasm) with
# its loader script, on a page that a service worker keeps for offline use;
# the site goes into <build>/site.
#
# Include this from the top-level CMakeLists.txt after the program's folders:
# it sets options on their targets.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/Web.cmake is for the browser build only.")
endif()

# The handlers throw and one dispatch point catches: emscripten's C++
# exceptions (JavaScript-based) in every object. "%Le" for the extended
# numbers' texts needs printf's long double support.
target_compile_options(velmorin_options INTERFACE -fexceptions)
target_link_options(velmorin_options INTERFACE -fexceptions "SHELL:-s PRINTF_LONG_DOUBLE=1")
# The extended arithmetic's library (MPFR on GMP) takes its temporaries on
# the stack, and a long text to read needs more than emscripten's 64 KiB: the
# stack and the growing heap Qt gives its programs, for every program,
# those without Qt (calc's tests) included.
target_link_options(velmorin_options INTERFACE "SHELL:-s STACK_SIZE=5MB" "SHELL:-s ALLOW_MEMORY_GROWTH")

# The error box is modal, as on the desktop: its exec() waits for the click
# while the browser's event loop goes on, which asyncify provides (Qt's
# event dispatcher suspends and resumes the module).
target_link_options(velmorin_ui INTERFACE "SHELL:-s ASYNCIFY" -Os)

# The site: the page, the loader and the module, the manifest, the service
# worker and the icons, assembled after each link of the program.
get_target_property(velmorin_icon_dir velmorin_icon_pngs VELMORIN_ICON_DIR)
get_target_property(velmorin_icon_sizes velmorin_icon_pngs VELMORIN_ICON_SIZES)
set(VELMORIN_SITE_DIR ${CMAKE_BINARY_DIR}/site)
add_custom_target(velmorin_site ALL
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/resources/web
    -DPROGRAM_DIR=$<TARGET_FILE_DIR:velmorin>
    -DQT_LOADER=${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/qtloader.js
    -DICON_DIR=${velmorin_icon_dir}
    "-DICON_SIZES=${velmorin_icon_sizes}"
    -DPROGRAM_NAME=${PROJECT_NAME}
    -DSITE_DIR=${VELMORIN_SITE_DIR}
    # The licences of what the module carries: the program's, Qt's with
    # those of its bundled libraries, GMP's, MPFR's (kept with the Qt build)
    # and the built-in fonts'.
    -DLICENSE_DIR=${QT6_INSTALL_PREFIX}/licenses
    -DPROGRAM_LICENSE=${PROJECT_SOURCE_DIR}/LICENSE
    -DFONT_COPYRIGHT=/usr/share/doc/fonts-liberation/copyright
    -P ${PROJECT_SOURCE_DIR}/resources/web/AssembleSite.cmake
  DEPENDS velmorin velmorin_icon_pngs ${PROJECT_SOURCE_DIR}/resources/web/AssembleSite.cmake
  COMMENT "Assembling the site in ${VELMORIN_SITE_DIR}"
  VERBATIM)
