# Install rules: the program and its desktop integration, in the places the
# freedesktop.org standards and GNUInstallDirs give them, all under one
# reverse-DNS application id.
#
# Include this from the top-level CMakeLists.txt after add_subdirectory(app).

include(GNUInstallDirs)

if(NOT TARGET velmorin)
  message(FATAL_ERROR "cmake/Install.cmake: add_subdirectory(app) must come first.")
endif()

# The id names the desktop entry, the icon and the AppStream component, so
# that a software centre, the application menu and the window all find each
# other.
set(VELMORIN_APP_ID io.github.velmorin.Velmorin)
set(VELMORIN_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)

# The version resource travels in its own non-loaded section of the
# executable. Installing copies the file as built; a stripped install
# (cmake --install --strip, CPACK_STRIP_FILES) keeps the section too, because
# strip removes symbols and debug information only.
install(TARGETS velmorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${VELMORIN_DESKTOP_DIR}/${VELMORIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELMORIN_DESKTOP_DIR}/${VELMORIN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VELMORIN_DESKTOP_DIR}/${VELMORIN_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The licence, where Debian keeps a package's copyright notice.
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmorin RENAME copyright)
endif()

# Fixed sizes for menus and docks that do not draw SVG, rendered from the
# one drawing at build time so they never drift from it. Without
# rsvg-convert (Debian's librsvg2-bin) only the scalable icon is installed,
# which every current desktop can draw.
set(VELMORIN_ICON_SIZES 48 64 128 256)
find_program(VELMORIN_RSVG_CONVERT rsvg-convert)
if(VELMORIN_RSVG_CONVERT)
  set(icon_svg ${VELMORIN_DESKTOP_DIR}/${VELMORIN_APP_ID}.svg)
  set(icon_pngs)
  foreach(size IN LISTS VELMORIN_ICON_SIZES)
    set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${VELMORIN_APP_ID}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${VELMORIN_RSVG_CONVERT} --width=${size} --height=${size} --output=${png}
              ${icon_svg}
      DEPENDS ${icon_svg}
      COMMENT "Rendering the ${size}x${size} icon"
      VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(velmorin_icons ALL DEPENDS ${icon_pngs})
else()
  message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): installing the scalable "
                  "icon only, without the ${VELMORIN_ICON_SIZES} px renderings.")
endif()
