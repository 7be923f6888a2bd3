# A Debian package of what cmake/Install.cmake installs: `cpack` in the build
# folder writes velmorin_<version>-<release>_<arch>.deb.
#
# Include this from the top-level CMakeLists.txt after cmake/Install.cmake.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmorin)
set(CPACK_PACKAGE_VENDOR "The Velmorin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Spindle speeds and feed rates for the milling machine and the lathe")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# The debug information stays in the build; the version resource lives in a
# section strip keeps.
set(CPACK_STRIP_FILES ON)
# The folders the package makes get the same modes whatever the umask of the
# build; the files' modes come from the install rules.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# CPack names the package after the building machine's architecture; a cross
# build packages for the architecture of its compiler's multiarch triplet
# (aarch64-linux-gnu: arm64).
if(CMAKE_CROSSCOMPILING AND NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  execute_process(
    COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET RESULT_VARIABLE velmorin_arch_status)
  if(NOT velmorin_arch_status EQUAL 0 OR NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    message(FATAL_ERROR "No Debian architecture for the cross build's target "
                        "\"${CMAKE_LIBRARY_ARCHITECTURE}\" (dpkg-architecture, Debian: dpkg-dev)")
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE 2)
# When this package release was made (UTC), for the newest entry of its
# changelog (resources/debian/changelog.in, which keeps the older entries):
# on the release's day (CMakeLists.txt), at this time of day.
set(VELMORIN_DEB_RELEASE_TIME "${VELMORIN_RELEASE_DATE} 12:00:00")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Velmorin developers <velmorin@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary is the package's one-line synopsis, this its long description.
set(CPACK_PACKAGE_DESCRIPTION
    "Velmorin is a desktop calculator for the machine shop. Pick a work material
under a high-speed-steel or carbide tool, enter a cutter or work-piece
diameter, and read the low and high spindle speed; a second page turns
spindle speed, chip load and tooth count into feeds. One check box switches
the whole window between inch and metric units.")

# dpkg-shlibdeps reads the libraries the executable links and writes the
# Depends line from them. Qt's platform plugins, which Qt opens at run time,
# are beyond its sight. The X11 one (xcb) and the offscreen one are in the
# package of Qt's GUI library, libqt6gui6 on Debian 12 and 13, which that
# line names already for the library itself. The Wayland one is in
# qt6-wayland, which nothing else names. The names are those of amd64 and
# arm64 alike; the arm64 package (scripts/test-arm64.sh) is made here too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qt6-wayland is recommended, not required: apt installs what a package
# recommends unless told not to, so on a Wayland desktop (GNOME on Debian 13,
# labwc on the Raspberry Pi) the window comes up natively, sharp under
# fractional scaling; a desktop on X11 alone starts the program without it
# and need not take the Wayland client libraries it would never load. Where
# it is left out on Wayland, the program runs through XWayland, or says in
# one line that qt6-wayland is missing.
# The window is laid out for the metrics of the fonts Liberation stands in
# for; it adapts to others (DejaVu alone, say), so they are recommended only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-liberation")

# The package's own changelog, which Debian wants beside the upstream one:
# its newest entry is this version and package release, dated its time.
string(REGEX MATCH
       "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9]) ([0-9][0-9]:[0-9][0-9]:[0-9][0-9])$"
       date_ok "${VELMORIN_DEB_RELEASE_TIME}")
if(NOT date_ok)
  message(FATAL_ERROR
          "The package's release time must be YYYY-MM-DD HH:MM:SS (the day is "
          "VELMORIN_RELEASE_DATE in CMakeLists.txt): \"${VELMORIN_DEB_RELEASE_TIME}\"")
endif()
set(time_of_day ${CMAKE_MATCH_4})
set(year ${CMAKE_MATCH_1})
set(day_text ${CMAKE_MATCH_3})
string(REGEX REPLACE "^0" "" month ${CMAKE_MATCH_2})
string(REGEX REPLACE "^0" "" day ${day_text})
# The day of the week (Sakamoto's method; 0 is Sunday), which the date line
# of a Debian changelog names.
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR index "${month} - 1")
list(GET month_offsets ${index} offset)
set(y ${year})
if(month LESS 3)
  math(EXPR y "${y} - 1")
endif()
math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekday_names ${weekday} weekday_name)
list(GET month_names ${index} month_name)
set(VELMORIN_DEB_RELEASE_DATE "${weekday_name}, ${day_text} ${month_name} ${year} ${time_of_day} +0000")
set(VELMORIN_DEB_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in
               ${PROJECT_BINARY_DIR}/debian/changelog.Debian @ONLY)
velmorin_gzip(${PROJECT_BINARY_DIR}/debian/changelog.Debian changelog.Debian)
install(FILES ${changelog_Debian_GZ} DESTINATION ${VELMORIN_DOC_DIR})
add_custom_target(velmorin_debian_changelog ALL DEPENDS ${changelog_Debian_GZ})
# lintian's tags that do not apply to this package, each with its reason.
# Only the lintian of a release with AppStream 1.0 (Debian 13) has one to
# report: there an override that a release's lintian does not need would be
# reported as unused.
get_target_property(appstream_version velmorin_metainfo VELMORIN_APPSTREAM_VERSION)
if(appstream_version VERSION_GREATER_EQUAL 1.0)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/velmorin.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME velmorin)
endif()

include(CPack)
