# velmorin_embed_version_resource(<target>)
#
# Embeds Velmorin's version resource in the executable <target>, where
# VersionString reads it from the file: on Linux in its ".velmorin.version"
# section, on Windows as its VERSIONINFO resource.
# Needs resources/CMakeLists.txt to have been added (add_subdirectory) first.
function(velmorin_embed_version_resource target)
  if(NOT TARGET velmorin_version_section)
    message(FATAL_ERROR "velmorin_embed_version_resource(${target}): "
                        "add_subdirectory(resources) must come first.")
  endif()
  target_link_libraries(${target} PRIVATE velmorin_version_section)
endfunction()

# velmorin_write_version_rc(<description> <output>)
#
# Writes the version description <description> (the form of
# version_info.txt.in, which velmorin_versiongen reads on Linux) as a
# VERSIONINFO resource script <output> for windres: the same versions,
# translation, string table and strings. Runs when CMake configures.
function(velmorin_write_version_rc description output)
  file(READ ${description} text)
  # Comment lines go first: only statements are checked and split.
  string(REGEX REPLACE "(^|\n)[ \t]*#[^\n]*" "\\1" text "${text}")
  if(text MATCHES "[;\"\\\\]")
    message(FATAL_ERROR "${description}: ';', '\"' and '\\' have no place in a version description")
  endif()
  string(REPLACE "\n" ";" lines "${text}")
  set(VELMORIN_RC_STRINGS "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    if(line MATCHES "^(file|product)-version[ \t]+([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
      set(kind ${CMAKE_MATCH_1})
      set(parts ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5})
      foreach(part IN LISTS parts)
        if(part GREATER 65535)
          message(FATAL_ERROR "${description}: version part ${part} is above 65535")
        endif()
      endforeach()
      string(TOUPPER ${kind} kind)
      string(REPLACE ";" "," VELMORIN_RC_${kind}_VERSION "${parts}")
    elseif(line MATCHES "^translation[ \t]+(0[xX][0-9A-Fa-f]+|[0-9]+)[ \t]+(0[xX][0-9A-Fa-f]+|[0-9]+)$")
      set(VELMORIN_RC_TRANSLATION "${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}")
    elseif(line MATCHES "^string-table[ \t]+([^ \t]+)$")
      set(VELMORIN_RC_TABLE ${CMAKE_MATCH_1})
    elseif(line MATCHES "^string[ \t]+([^ \t=]+)[ \t]*=(.*)$")
      set(name ${CMAKE_MATCH_1})
      string(STRIP "${CMAKE_MATCH_2}" value)
      string(APPEND VELMORIN_RC_STRINGS "      VALUE \"${name}\", \"${value}\"\n")
    else()
      message(FATAL_ERROR "${description}: no version statement: ${line}")
    endif()
  endforeach()
  foreach(needed FILE_VERSION PRODUCT_VERSION TRANSLATION TABLE)
    if(NOT DEFINED VELMORIN_RC_${needed})
      message(FATAL_ERROR "${description}: a statement is missing (${needed})")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" VELMORIN_RC_STRINGS "${VELMORIN_RC_STRINGS}")
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version.rc.in ${output} @ONLY)
endfunction()
