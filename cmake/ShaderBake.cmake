# Shader bake: every data/shaders/<program>.hlsl is compiled by hlslc into one stage file per
# entry point, data/binShaders/<program><entry>.<vs|hs|ds|gs|ps>, as part of the default build.
#
# A program lists its entry points on one manifest line in the file itself (by custom the first):
#     // entries: mainVS:vs mainGS:gs mainPS:ps
# Each item is <entry>:<stage>, the stage one of vs hs ds gs ps, compiled with profile <stage>_5_0.
# Files shared through #include are named data/shaders/*.hlsli; a change to one rebuilds every
# program. Write includes from the source root, #include "data/shaders/common.hlsli": the
# development reload compiles a program's text from the working directory, without its file name. Editing a .hlsl file re-reads its manifest. A file without a manifest, or an item that
# does not read <entry>:<stage>, is reported and skipped.

set(HALVANE_SHADER_SOURCE_DIR ${CMAKE_SOURCE_DIR}/data/shaders)
set(HALVANE_SHADER_BINARY_DIR ${CMAKE_SOURCE_DIR}/data/binShaders)

file(GLOB shader_programs CONFIGURE_DEPENDS ${HALVANE_SHADER_SOURCE_DIR}/*.hlsl)
file(GLOB shader_includes CONFIGURE_DEPENDS ${HALVANE_SHADER_SOURCE_DIR}/*.hlsli)

set(shader_outputs)
foreach(source IN LISTS shader_programs)
  get_filename_component(program ${source} NAME_WE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(STRINGS ${source} manifest REGEX "^//[ \t]*entries:" LIMIT_COUNT 1)
  if(NOT manifest)
    message(WARNING "data/shaders/${program}.hlsl has no \"// entries:\" line; not baked")
    continue()
  endif()
  string(REGEX REPLACE "^//[ \t]*entries:" "" manifest "${manifest}")
  string(REGEX MATCHALL "[^ \t]+" items "${manifest}")
  foreach(item IN LISTS items)
    if(NOT item MATCHES "^([A-Za-z_][A-Za-z0-9_]*):(vs|hs|ds|gs|ps)$")
      message(WARNING "data/shaders/${program}.hlsl: entry \"${item}\" is not <entry>:<vs|hs|ds|gs|ps>; skipped")
      continue()
    endif()
    set(entry ${CMAKE_MATCH_1})
    set(stage ${CMAKE_MATCH_2})
    set(output ${HALVANE_SHADER_BINARY_DIR}/${program}${entry}.${stage})
    add_custom_command(
      OUTPUT ${output}
      COMMAND hlslc -E ${entry} -T ${stage}_5_0 -Fo ${output} ${source}
      DEPENDS hlslc ${source} ${shader_includes}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      COMMENT "Compiling data/shaders/${program}.hlsl ${entry} (${stage})"
      VERBATIM)
    list(APPEND shader_outputs ${output})
  endforeach()
endforeach()

add_custom_target(shader_bake ALL DEPENDS ${shader_outputs})

# The compiler tests run hlslc and read the baked stages.
if(TARGET test_platform)
  add_dependencies(test_platform shader_bake)
endif()
