# Build helpers shared by every folder.
#
# Each subsystem folder is one static library made of every .cpp it holds, so
# adding a file never means editing a list. Test folders turn every
# *_test.cpp into a unit test and every *_nettest.cpp into a test that runs
# inside the network sandbox (tests/sandbox/in-sandbox).

# Cutting a text to its field is deliberate throughout (fixed-width fields),
# so snprintf truncation is not a warning here.
set(TIKORA_WARNINGS -Wall -Wextra -Wshadow -Wformat=2 -Wno-format-truncation -Werror)
if(WIN32)
  # The resource compiler gets a target's compile options too, and knows none
  # of these.
  list(TRANSFORM TIKORA_WARNINGS REPLACE "^(.+)$" "$<$<COMPILE_LANGUAGE:C,CXX>:\\1>")
endif()

function(tikora_library name)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    return()  # a folder without sources yet
  endif()
  add_library(${name} STATIC ${_sources})
  tikora_register_library(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TIKORA_WARNINGS})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# Every library of ours, in the order the root CMakeLists makes them.
# tikora_library registers its own; a library made otherwise registers with
# tikora_register_library.
function(tikora_register_library name)
  set_property(GLOBAL APPEND PROPERTY TIKORA_LIBRARIES ${name})
endfunction()

# The root CMakeLists makes the libraries lowest first. Checked once all are
# made: a library that links one of ours made after it (a cycle, or a folder
# listed too early) stops the configuration.
function(tikora_check_library_order)
  get_property(_libraries GLOBAL PROPERTY TIKORA_LIBRARIES)
  set(_below)
  foreach(_lib IN LISTS _libraries)
    get_target_property(_type ${_lib} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_links ${_lib} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(_links ${_lib} LINK_LIBRARIES)
    endif()
    foreach(_link IN LISTS _links)
      if(_link IN_LIST _libraries AND NOT _link IN_LIST _below)
        message(FATAL_ERROR "${_lib} links ${_link}, which is made after it: the libraries must form no cycle, "
                            "and the root CMakeLists lists their folders lowest first")
      endif()
    endforeach()
    list(APPEND _below ${_lib})
  endforeach()
endfunction()

# tikora_tests(LIBS lib... [CHRONYD]): one executable per test file of this
# folder. CHRONYD: in the Windows build the folder's net tests find chronyd
# answering on 127.0.0.0/8 of their sandbox (in-wine --chronyd), since a
# program under Wine cannot start it; the Linux ones start their own.
function(tikora_tests)
  cmake_parse_arguments(T "CHRONYD" "" "LIBS" ${ARGN})
  file(GLOB _unit CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB _net CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_nettest.cpp)
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" _prefix "${_rel}")
  if(WIN32)
    tikora_windows_tests(${_rel} ${_prefix} "${T_LIBS}" "${T_CHRONYD}" ${_unit} ${_net})
    return()
  endif()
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

# ---- Windows -------------------------------------------------------------------
# The cross build with mingw-w64 (cmake/mingw-*.cmake). The root CMakeLists
# sets TIKORA_WINDOWS_TESTS (the tests that run under Wine) before it calls
# tikora_windows_setup.

macro(tikora_windows_setup)
  enable_language(RC)
  if(TIKORA_TESTS)
    tikora_windows_gtest()
  endif()
  # Our platform headers become the real Windows headers plus what Windows
  # lacks; the POSIX ones of the same names are never seen.
  include_directories(BEFORE ${PROJECT_SOURCE_DIR}/platform/win32/include)
  # Windows XP's calls at most: anything newer is looked up at run time.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501 WINVER=0x0501)
  # 64-bit test programs run under Wine, inside the network sandbox, with a
  # Wine prefix copied from one made once per test run (the wine_prefix
  # fixture of tests/). These machines cannot run 32-bit code: the i686 build
  # only compiles and links its tests.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    set(TIKORA_WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wine-template)
    set(CMAKE_CROSSCOMPILING_EMULATOR
      ${PROJECT_SOURCE_DIR}/tests/sandbox/in-wine --template ${TIKORA_WINE_TEMPLATE})
  endif()
  tikora_host_tools()
  set(TIKORA_RESOURCE_SCRIPT ${CMAKE_BINARY_DIR}/resources/tikora.rc)
endmacro()

# GoogleTest built from the sources Debian's googletest package ships, with
# the cross compiler; the names match those of find_package(GTest).
function(tikora_windows_gtest)
  set(TIKORA_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest sources for the Windows build")
  if(NOT EXISTS ${TIKORA_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "no GoogleTest sources in ${TIKORA_GTEST_SOURCE} (Debian package googletest)")
  endif()
  add_subdirectory(${TIKORA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Newer GoogleTest versions name them so themselves.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endfunction()

# The tools the build runs on this machine (the resource script maker and
# the help page maker of dist/): this source tree built a second time, with
# the machine's own compiler, into host-tools/.
function(tikora_host_tools)
  include(ExternalProject)
  set(_dir ${CMAKE_BINARY_DIR}/host-tools)
  set(_args -DTIKORA_HOST_TOOLS_ONLY=ON -DTIKORA_TESTS=OFF -DTIKORA_GUI=OFF -DCMAKE_BUILD_TYPE=Release)
  foreach(_var CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER)
    if(${_var})
      list(APPEND _args -D${_var}=${${_var}})
    endif()
  endforeach()
  ExternalProject_Add(host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${_dir}
    CMAKE_ARGS ${_args}
    LOG_CONFIGURE TRUE
    LOG_BUILD TRUE
    LOG_OUTPUT_ON_FAILURE TRUE
    # Two small tools: built on their own, outside the outer build's job slots.
    BUILD_COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS ${CMAKE_COMMAND} --build ${_dir} --target tikora_rc
      tikora_help_pages
    INSTALL_COMMAND ""
    BUILD_ALWAYS TRUE
    BUILD_BYPRODUCTS ${_dir}/dist/tikora_rc ${_dir}/dist/tikora_help_pages)
  set(TIKORA_RC_TOOL ${_dir}/dist/tikora_rc PARENT_SCOPE)
  set(TIKORA_HELP_PAGES_TOOL ${_dir}/dist/tikora_help_pages PARENT_SCOPE)
endfunction()

# tikora_windows_resources(target): the program's menus and icon, made from
# res/ by the tikora_resources target of platform/win32, linked into target.
function(tikora_windows_resources target)
  target_sources(${target} PRIVATE ${TIKORA_RESOURCE_SCRIPT})
  add_dependencies(${target} tikora_resources)
endfunction()

# The tests of one folder (rel, under tests/) that TIKORA_WINDOWS_TESTS names,
# built for Windows; in the 64-bit build each runs under Wine (the emulator,
# which also makes its sandbox) once the wine_prefix fixture has made the
# Wine prefix of the run. The tests named there need neither the headless
# backend nor the POSIX test support of tests/common and tests/sandbox: the
# real user interface (ui_win32) takes the headless backend's place among
# the folder's libraries, and the test support is left out.
# With chronyd true, each net test runs with chronyd answering in its sandbox.
set(TIKORA_POSIX_TEST_SUPPORT test_common sandbox_support)
function(tikora_windows_tests rel prefix folder_libs chronyd)
  set(libs)
  foreach(_lib IN LISTS folder_libs)
    if(_lib STREQUAL "ui_headless")
      list(APPEND libs ui_win32)
    elseif(NOT _lib IN_LIST TIKORA_POSIX_TEST_SUPPORT)
      list(APPEND libs ${_lib})
    endif()
  endforeach()
  foreach(_src IN LISTS ARGN)
    get_filename_component(_stem ${_src} NAME_WE)
    if(NOT (rel IN_LIST TIKORA_WINDOWS_TESTS OR "${rel}/${_stem}" IN_LIST TIKORA_WINDOWS_TESTS))
      continue()
    endif()
    foreach(_lib IN LISTS libs)
      if(NOT TARGET ${_lib})
        message(FATAL_ERROR "tests/${rel}/${_stem} runs on Windows, but ${_lib} is not built there")
      endif()
    endforeach()
    set(_exe ${prefix}_${_stem})
    add_executable(${_exe} ${_src})
    target_compile_options(${_exe} PRIVATE ${TIKORA_WARNINGS})
    target_include_directories(${_exe} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${_exe} PRIVATE ${libs} GTest::gtest_main Threads::Threads)
    if(CMAKE_CROSSCOMPILING_EMULATOR)
      if(_src MATCHES "_nettest\\.cpp$")
        set(_label net)
      else()
        set(_label unit)
      endif()
      if(chronyd AND _label STREQUAL "net")
        add_test(NAME ${_exe} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --chronyd $<TARGET_FILE:${_exe}>)
      else()
        add_test(NAME ${_exe} COMMAND ${_exe})
      endif()
      set_tests_properties(${_exe} PROPERTIES LABELS "${_label};wine" TIMEOUT 300
        FIXTURES_REQUIRED wine_prefix)
    endif()
  endforeach()
endfunction()
