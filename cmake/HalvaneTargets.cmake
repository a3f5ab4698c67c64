# Each source folder is one library made of every .cpp beneath it; new files are picked up
# on the next build without touching the lists.
function(halvane_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${name} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# One GoogleTest executable per test folder; every test runs headless from the source root
# so that relative "data/..." paths resolve.
# A subfolder with a CMakeLists.txt of its own is a test program of its own and is left out.
function(halvane_test_folder name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file IN LISTS own_lists)
    get_filename_component(own_dir ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${own_dir}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest halvane_test_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE HALVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             HALVANE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Discovery and every test run through env with the headless settings. The leak checker skips
  # thread-local storage: the GL driver's dynamic TLS makes its scan crash.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR env
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0:use_tls=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 600)
endfunction()
