# System libraries the platform layer is built on (Debian packages, see tools/install-deps.sh).
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
find_path(MP3LAME_INCLUDE_DIR lame/lame.h REQUIRED)
add_library(Mp3Lame::mp3lame UNKNOWN IMPORTED)
set_target_properties(Mp3Lame::mp3lame PROPERTIES
  IMPORTED_LOCATION ${MP3LAME_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${MP3LAME_INCLUDE_DIR})

find_package(glslang REQUIRED)
find_package(spirv_cross_core REQUIRED)
find_package(spirv_cross_glsl REQUIRED)
find_package(spirv_cross_reflect REQUIRED)

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)
