# The script the whole and alone runs of every test program go through.
set(CZ_RUN_TO_THE_END ${CMAKE_CURRENT_LIST_DIR}/RunToTheEnd.sh)

# cz_resolve_libraries(<who> <out> <names...>)
# Checks the library names a definition gives: each must be a target, a library
# file, a link flag or a system library the linker finds. A cz_ library whose
# folder holds no code yet is left out and named in <out>_SKIPPED. Any other
# name is misspelt or missing, and stops the configure with <who> and the name:
# skipping it would build (or quietly not build) something else than was asked.
function(cz_resolve_libraries who out)
  get_property(empty GLOBAL PROPERTY CZ_EMPTY_LIBRARIES)
  set(libs "")
  set(skipped "")
  foreach(lib ${ARGN})
    if(TARGET ${lib} OR lib MATCHES "^(-|\\$<)" OR (IS_ABSOLUTE "${lib}" AND EXISTS "${lib}"))
      list(APPEND libs ${lib})
    elseif(lib IN_LIST empty)
      list(APPEND skipped ${lib})
    elseif(lib MATCHES "^cz_|::|/")
      message(FATAL_ERROR "${who}: there is no library ${lib} (misspelt, or defined later?)")
    else()
      find_library(CZ_SYSTEM_LIBRARY_${lib} ${lib})
      if(NOT CZ_SYSTEM_LIBRARY_${lib})
        message(FATAL_ERROR "${who}: there is no library ${lib} (misspelt, or not installed?)")
      endif()
      list(APPEND libs ${lib})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
  set(${out}_SKIPPED ${skipped} PARENT_SCOPE)
endfunction()

# cz_library(<name> <folder> DEPS <targets...>)
# Builds every .cpp of the folder and its subfolders into one static library;
# the include root is src/ so that code includes "game/core/objects/Object.h",
# "platform/win32/Files.h" ...
# A folder that holds no code yet makes no library; tests, benchmarks and
# libraries that name it are left out until it does.
function(cz_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
    message(FATAL_ERROR "cz_library(${name}): there is no folder ${dir}")
  endif()
  # The folder's subfolders (one concern each) belong to its library.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  # A folder's Main.cpp is a program entry, linked by the program target only.
  list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
  # Script bindings (wrap_*.cpp) are built into the library that owns the Lua
  # state (cmake/CzLuaBindings.cmake), so a folder's library needs no Lua.
  list(FILTER sources EXCLUDE REGEX "/wrap_[^/]*\\.cpp$")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  cz_resolve_libraries("cz_library(${name})" deps ${ARG_DEPS})
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${CZ_WARNINGS})
    if(CZ_UNITY_SOURCES)
      # Files of one library share most of their headers: compiled a few to a
      # unit, each header is parsed and instrumented once instead of once a file.
      # The names a file keeps to itself (anonymous namespace, static) must then
      # differ from those of the other files of its library.
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CZ_UNITY_BATCH_SIZE})
      foreach(source ${sources})
        # The X11 headers (also read through SDL_syswm.h) define macros such as
        # None, Bool and Status and name types Window and Cursor at the global
        # scope, which our own names meet in a shared unit.
        file(STRINGS ${source} x_includes REGEX "#include [<\"](X11/|SDL_syswm.h)")
        if(x_includes)
          set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endif()
    set(vis PUBLIC)
  elseif(headers)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    set(vis INTERFACE)
  else()
    set_property(GLOBAL APPEND PROPERTY CZ_EMPTY_LIBRARIES ${name})
    return()
  endif()
  if(deps)
    target_link_libraries(${name} ${vis} ${deps})
  endif()
endfunction()

# cz_drop_folder(<list variable> <folder>)
# Leaves out of the list the files inside the folder.
function(cz_drop_folder var folder)
  set(kept "")
  foreach(file ${${var}})
    string(FIND "${file}" "${folder}/" at)
    if(NOT at EQUAL 0)
      list(APPEND kept ${file})
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# cz_test_reset(<name> LIBS <targets...>)
# One file of tests/support/resets (without ".cpp"), compiled once for every
# test program that names it in RESETS, over the libraries whose state it
# brings back. Compiled into each program instead, the three resets took more
# of the build than the biggest unit of test files.
function(cz_test_reset name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(file ${CMAKE_SOURCE_DIR}/tests/support/resets/${name}.cpp)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "cz_test_reset(${name}): there is no reset ${name} (${file})")
  endif()
  cz_resolve_libraries("cz_test_reset(${name})" libs ${ARG_LIBS})
  if(libs_SKIPPED)
    return()
  endif()
  # An object library: each program links the file's object itself, so its
  # registration runs, which a static library's unreferenced member would not.
  add_library(cz_test_reset_${name} OBJECT ${file})
  target_compile_options(cz_test_reset_${name} PRIVATE ${CZ_WARNINGS})
  target_include_directories(cz_test_reset_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(cz_test_reset_${name} PUBLIC ${libs} GTest::gtest)
endfunction()

# cz_test(<name> <folder> LIBS <targets...> [ENV <VAR=value...>] [RESETS <names...>]
#         [WHOLE_SKIP <gtest patterns...>])
# One test program per test folder and its subfolders; every TEST is registered
# with CTest.
# RESETS names the resets (cz_test_reset) linked into the program: what of the
# program's shared state is brought back after every test, so that the program
# passes run whole as it does one test at a time.
# WHOLE_SKIP names slow tests the whole-program run leaves to their own runs:
# only tests whose work happens in other processes, each beside another test
# of its fixture that the whole run keeps, so that the fixture is still proven
# to leave nothing behind.
function(cz_test name dir)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV;RESETS;WHOLE_SKIP" ${ARGN})
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
    message(FATAL_ERROR "cz_test(${name}): there is no folder ${dir}")
  endif()
  cz_resolve_libraries("cz_test(${name})" libs ${ARG_LIBS})
  # The tests of a folder's subfolders belong to its program, except a subfolder
  # that is a test program's own folder (tests that need a display): whichever
  # of the two programs is defined first, the other leaves its files out.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  get_property(programs GLOBAL PROPERTY CZ_TEST_PROGRAMS)
  foreach(program ${programs})
    get_property(other GLOBAL PROPERTY CZ_TEST_FOLDER_${program})
    string(FIND "${other}/" "${dir}/" inside)
    string(FIND "${dir}/" "${other}/" around)
    if(inside EQUAL 0 AND NOT other STREQUAL dir)
      cz_drop_folder(sources ${CMAKE_SOURCE_DIR}/${other})
    elseif(around EQUAL 0 AND NOT other STREQUAL dir AND TARGET ${program})
      get_target_property(other_sources ${program} SOURCES)
      cz_drop_folder(other_sources ${CMAKE_SOURCE_DIR}/${dir})
      set_property(TARGET ${program} PROPERTY SOURCES ${other_sources})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY CZ_TEST_PROGRAMS ${name})
  set_property(GLOBAL PROPERTY CZ_TEST_FOLDER_${name} ${dir})
  if(NOT sources OR libs_SKIPPED)
    return()
  endif()
  set(resets "")
  foreach(reset ${ARG_RESETS})
    if(NOT TARGET cz_test_reset_${reset})
      message(FATAL_ERROR "cz_test(${name}): there is no reset ${reset} (cz_test_reset, defined later?)")
    endif()
    list(APPEND resets cz_test_reset_${reset})
  endforeach()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${CZ_WARNINGS})
  # Every test file keeps its own names in namespace CZ_TEST_FILE, so that
  # files compiled together (below) cannot clash.
  if(CZ_UNITY_TESTS)
    # Test files of one folder share their fixtures and the test framework's
    # templates: compiled a few to a unit, each is parsed and instrumented once
    # instead of once a file. A type of a file's own (anonymous) namespace is
    # then seen from an included file, which is what the warning turned off is
    # about and is meant here.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CZ_UNITY_TEST_BATCH_SIZE}
                                             UNITY_BUILD_UNIQUE_ID CZ_TEST_FILE)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    foreach(source ${sources})
      # The X11 headers name types Window and Cursor and define macros such as
      # None at the global scope, which our own names meet in a shared unit.
      file(STRINGS ${source} x_includes REGEX "#include [<\"](X11/|support/XTopWindows.h|support/XHostWindow.h)")
      if(x_includes)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  else()
    target_compile_definitions(${name} PRIVATE CZ_TEST_FILE=test_file)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${libs} ${resets} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  # gtest_discover_tests writes a list-valued property out as separate words, so
  # of an ENVIRONMENT list only the first variable would reach the tests. The
  # environment is set on the discovered tests by a file of our own, read after
  # the list of tests (TEST_INCLUDE_FILES are read in the order they are added).
  #
  # Each test's own run has the label "single": the whole run below runs it
  # too, so CI (scripts/test) leaves these out with -LE single and starts each
  # program once instead of once a test.
  set(env "CZ_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data" ${ARG_ENV})
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${env_file}
       "if(${name}_TESTS)\n"
       "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==] LABELS single)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
  # The whole program in one process as well, with the label "whole" (left
  # out with ctest -LE whole): a test that leaves shared state behind fails
  # here, not only when a developer runs the program by hand.
  set(whole_filter "")
  if(ARG_WHOLE_SKIP)
    string(REPLACE ";" ":" skipped "${ARG_WHOLE_SKIP}")
    set(whole_filter "--gtest_filter=-${skipped}")
  endif()
  # Both run through a script that fails a program ending before its last test.
  set(to_the_end sh ${CZ_RUN_TO_THE_END})
  add_test(NAME ${name}.whole COMMAND ${to_the_end} $<TARGET_FILE:${name}> --gtest_also_run_disabled_tests ${whole_filter})
  # The whole runs are long: a fresh tree, which has no record of how long
  # each test takes, starts them before the short runs so that none is left
  # running alone.
  set_tests_properties(${name}.whole PROPERTIES ENVIRONMENT "${env}" LABELS whole TIMEOUT 1800 COST 1000)
  # What the whole run skips runs as well, each pattern in a process of its
  # own (label "alone"), with the same filter read the other way, so that
  # between them every test runs once. A pattern that names no test fails:
  # its tests would run nowhere.
  foreach(pattern ${ARG_WHOLE_SKIP})
    add_test(NAME ${name}.alone.${pattern} COMMAND ${to_the_end} $<TARGET_FILE:${name}> --gtest_also_run_disabled_tests
                                                   --gtest_filter=${pattern})
    set_tests_properties(${name}.alone.${pattern} PROPERTIES ENVIRONMENT "${env}" LABELS alone TIMEOUT 1800 COST 500
                         FAIL_REGULAR_EXPRESSION "Running 0 tests")
  endforeach()
endfunction()
