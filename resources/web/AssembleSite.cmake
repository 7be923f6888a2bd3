# Run by the velmorin_site target (cmake/Web.cmake) with cmake -P after the
# program is linked: writes the site into SITE_DIR from the program's files
# in PROGRAM_DIR, Qt's loader QT_LOADER, the page's templates in SOURCE_DIR
# and the icon renderings in ICON_DIR (<size>x<size>/<id>.png for each of
# ICON_SIZES); and into licenses/ the program's licence PROGRAM_LICENSE,
# the files of LICENSE_DIR and the fonts' FONT_COPYRIGHT.
#
# The service worker's cache is named after the hash of the files it keeps,
# so that a new build replaces the copy a browser holds.

file(REMOVE_RECURSE ${SITE_DIR})
file(MAKE_DIRECTORY ${SITE_DIR}/icons)
foreach(file velmorin.js velmorin.wasm)
  file(COPY_FILE ${PROGRAM_DIR}/${file} ${SITE_DIR}/${file})
endforeach()
file(COPY_FILE ${QT_LOADER} ${SITE_DIR}/qtloader.js)
foreach(path IN ITEMS ${PROGRAM_LICENSE} ${LICENSE_DIR} ${FONT_COPYRIGHT})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} is missing: the site must carry it")
  endif()
endforeach()
file(MAKE_DIRECTORY ${SITE_DIR}/licenses)
file(COPY_FILE ${PROGRAM_LICENSE} ${SITE_DIR}/licenses/velmorin-LICENSE.txt)
file(COPY ${LICENSE_DIR}/ DESTINATION ${SITE_DIR}/licenses)
file(COPY_FILE ${FONT_COPYRIGHT} ${SITE_DIR}/licenses/fonts-liberation-copyright)

# The icons the page and the manifest name, each as <size>x<size>.png.
set(VELMORIN_MANIFEST_ICONS "")
set(icon_files "")
foreach(size IN LISTS ICON_SIZES)
  file(GLOB png ${ICON_DIR}/${size}x${size}/*.png)
  file(COPY_FILE ${png} ${SITE_DIR}/icons/${size}x${size}.png)
  list(APPEND icon_files "icons/${size}x${size}.png")
  if(size GREATER_EQUAL 48)
    if(NOT VELMORIN_MANIFEST_ICONS STREQUAL "")
      string(APPEND VELMORIN_MANIFEST_ICONS ",\n")
    endif()
    string(APPEND VELMORIN_MANIFEST_ICONS
      "    { \"src\": \"icons/${size}x${size}.png\", \"sizes\": \"${size}x${size}\", \"type\": \"image/png\" }")
  endif()
endforeach()

set(VELMORIN_PROGRAM_NAME ${PROGRAM_NAME})
configure_file(${SOURCE_DIR}/index.html.in ${SITE_DIR}/index.html @ONLY)
configure_file(${SOURCE_DIR}/manifest.webmanifest.in ${SITE_DIR}/manifest.webmanifest @ONLY)

set(kept ./ index.html velmorin.js velmorin.wasm qtloader.js manifest.webmanifest ${icon_files})
set(stamp_input "")
foreach(file IN LISTS kept)
  if(NOT file STREQUAL "./")
    file(SHA256 ${SITE_DIR}/${file} hash)
    string(APPEND stamp_input "${file} ${hash}\n")
  endif()
endforeach()
string(SHA256 stamp "${stamp_input}")
string(SUBSTRING ${stamp} 0 16 VELMORIN_SITE_STAMP)
list(TRANSFORM kept PREPEND "\"")
list(TRANSFORM kept APPEND "\"")
list(JOIN kept ", " VELMORIN_SITE_FILES)
configure_file(${SOURCE_DIR}/service-worker.js.in ${SITE_DIR}/service-worker.js @ONLY)
