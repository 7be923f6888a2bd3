# Install rules: the program and its desktop integration, in the places the
# freedesktop.org standards and GNUInstallDirs give them, all under one
# reverse-DNS application id.
#
# Include this from the top-level CMakeLists.txt after add_subdirectory(app).

include(GNUInstallDirs)

if(NOT TARGET velmorin)
  message(FATAL_ERROR "cmake/Install.cmake: add_subdirectory(app) must come first.")
endif()

set(VELMORIN_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)
# Debian's place for a package's documents, named after the package.
set(VELMORIN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/velmorin)

# The version resource travels in its own non-loaded section of the
# executable. Installing copies the file as built; a stripped install
# (cmake --install --strip, CPACK_STRIP_FILES) keeps the section too, because
# strip removes symbols and debug information only.
install(TARGETS velmorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install also drops the compiler's notes that Debian's own
# packages drop (the .comment section and a bare .note), as dh_strip does;
# sections are removed by name only, so .velmorin.version stays.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(
      COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:velmorin>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

install(FILES ${VELMORIN_DESKTOP_DIR}/${VELMORIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
get_target_property(metainfo velmorin_metainfo VELMORIN_METAINFO_FILE)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VELMORIN_DESKTOP_DIR}/${VELMORIN_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Fixed sizes for menus and docks that do not draw SVG (resources/).
get_target_property(icon_sizes velmorin_icon_pngs VELMORIN_ICON_SIZES)
get_target_property(icon_dir velmorin_icon_pngs VELMORIN_ICON_DIR)
foreach(size IN LISTS icon_sizes)
  install(FILES ${icon_dir}/${size}x${size}/${VELMORIN_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The copyright notice in Debian's machine-readable format, where Debian
# keeps a package's copyright.
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright
        DESTINATION ${VELMORIN_DOC_DIR})

# velmorin_gzip(<source> <name>): compresses <source> into the build folder
# as <name>.gz, the way Debian installs manual pages and changelogs: best
# compression and no file name or time stamp, so the same text always gives
# the same bytes. Returns the compressed file's path in <name>_GZ.
function(velmorin_gzip source name)
  set(copy ${PROJECT_BINARY_DIR}/doc/${name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER ${name} var)
  set(${var}_GZ ${copy}.gz PARENT_SCOPE)
endfunction()

# The manual page.
velmorin_gzip(${PROJECT_SOURCE_DIR}/resources/man/velmorin.1 velmorin.1)
install(FILES ${velmorin_1_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The changes by release. Its newest entry must be this version.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG newest REGEX "^[0-9]" LIMIT_COUNT 1)
if(NOT newest STREQUAL "${PROJECT_VERSION} (${VELMORIN_RELEASE_DATE})")
  message(FATAL_ERROR "CHANGELOG: the newest entry is \"${newest}\", not "
                      "\"${PROJECT_VERSION} (${VELMORIN_RELEASE_DATE})\" from CMakeLists.txt.")
endif()
velmorin_gzip(${PROJECT_SOURCE_DIR}/CHANGELOG changelog)
install(FILES ${changelog_GZ} DESTINATION ${VELMORIN_DOC_DIR})

add_custom_target(velmorin_docs ALL DEPENDS ${velmorin_1_GZ} ${changelog_GZ})
