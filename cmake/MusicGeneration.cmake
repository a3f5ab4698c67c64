# The music track is synthesised by tools/musicgen at build time into data/music/.
set(HALVANE_MUSIC_FILE ${CMAKE_SOURCE_DIR}/data/music/drevanTide.mp3)
add_custom_command(
  OUTPUT ${HALVANE_MUSIC_FILE}
  COMMAND musicgen ${HALVANE_MUSIC_FILE}
  DEPENDS musicgen
  COMMENT "Synthesising data/music/drevanTide.mp3"
  VERBATIM)
add_custom_target(music ALL DEPENDS ${HALVANE_MUSIC_FILE})
# The platform tests decode the track.
if(TARGET test_platform)
  add_dependencies(test_platform music)
endif()
