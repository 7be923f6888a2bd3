# velmorin_embed_version_resource(<target>)
#
# Embeds Velmorin's version resource in the executable <target>, in its
# ".velmorin.version" section, where VersionString reads it from the file.
# Needs resources/CMakeLists.txt to have been added (add_subdirectory) first.
function(velmorin_embed_version_resource target)
  if(NOT TARGET velmorin_version_section)
    message(FATAL_ERROR "velmorin_embed_version_resource(${target}): "
                        "add_subdirectory(resources) must come first.")
  endif()
  target_link_libraries(${target} PRIVATE velmorin_version_section)
endfunction()
