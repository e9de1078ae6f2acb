# Build helpers shared by every folder.
#
# Each subsystem folder is one static library made of every .cpp it holds, so
# adding a file never means editing a list. Test folders turn every
# *_test.cpp into a unit test and every *_nettest.cpp into a test that runs
# inside the network sandbox (tests/sandbox/in-sandbox).

# Cutting a text to its field is deliberate throughout (fixed-width fields),
# so snprintf truncation is not a warning here.
set(TIKORA_WARNINGS -Wall -Wextra -Wshadow -Wformat=2 -Wno-format-truncation -Werror)

function(tikora_library name)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    return()  # a folder without sources yet
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TIKORA_WARNINGS})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# tikora_tests(LIBS lib...): one executable per test file of this folder.
function(tikora_tests)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB _unit CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB _net CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_nettest.cpp)
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" _prefix "${_rel}")
  foreach(_src IN LISTS _unit _net)
    get_filename_component(_stem ${_src} NAME_WE)
    set(_exe ${_prefix}_${_stem})
    add_executable(${_exe} ${_src})
    target_compile_options(${_exe} PRIVATE ${TIKORA_WARNINGS})
    target_include_directories(${_exe} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${_exe} PRIVATE ${T_LIBS} GTest::gtest_main Threads::Threads)
    if(_src IN_LIST _net)
      add_test(NAME ${_exe} COMMAND ${PROJECT_SOURCE_DIR}/tests/sandbox/in-sandbox $<TARGET_FILE:${_exe}>)
      set_tests_properties(${_exe} PROPERTIES LABELS "net" TIMEOUT 300)
    else()
      add_test(NAME ${_exe} COMMAND ${_exe})
      set_tests_properties(${_exe} PROPERTIES LABELS "unit" TIMEOUT 120)
    endif()
  endforeach()
endfunction()
