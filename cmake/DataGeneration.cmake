# The models and textures are generated at build time by tools/meshgen and tools/texgen into
# data/meshes and data/textures. Each generator rewrites all its files (atomically) when it is
# rebuilt; nothing else triggers a regeneration.

# halvane_generate_data(<target> TOOL <program> DIR <folder> FILES <names...>)
function(halvane_generate_data target)
  cmake_parse_arguments(ARG "" "TOOL;DIR" "FILES" ${ARGN})
  list(TRANSFORM ARG_FILES PREPEND ${ARG_DIR}/ OUTPUT_VARIABLE outputs)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${ARG_TOOL} --out ${ARG_DIR}
    DEPENDS ${ARG_TOOL}
    COMMENT "Generating ${ARG_DIR}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

set(HALVANE_MESH_DIR ${CMAKE_SOURCE_DIR}/data/meshes)
set(HALVANE_TEXTURE_DIR ${CMAKE_SOURCE_DIR}/data/textures)

halvane_generate_data(meshes TOOL meshgen DIR ${HALVANE_MESH_DIR}
  FILES gate3.lwo kask_separated.lwo krysztaly.lwo obelisk.lwo blobotron3.lwo
        art_deco_body_med_vertexmap.lwo art_deco_body_med_quads.lwo tet-v5_calibrated.lwo)

halvane_generate_data(textures TOOL texgen DIR ${HALVANE_TEXTURE_DIR}
  FILES blue1024_nohdr.dds durnel.png halvane.png PO-RIN.png GLIMB.png SANDO.png QUELLOR.png
        TEMBRA.png KIRRAN.png OSTERVALE.png SEEYOU.png greetings.png)

# The data tests read the generated files.
foreach(test_target test_tools test_dataload)
  if(TARGET ${test_target})
    add_dependencies(${test_target} meshes textures)
  endif()
endforeach()
