# cz_library(<name> <folder> DEPS <targets...>)
# Builds every .cpp of the folder into one static library; the include root is
# src/ so that code includes "game/core/Object.h", "platform/win32/Files.h" ...
function(cz_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  # A folder's Main.cpp is a program entry, linked by the program target only.
  list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${CZ_WARNINGS})
    set(vis PUBLIC)
  elseif(headers)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    set(vis INTERFACE)
  else()
    return()
  endif()
  foreach(dep ${ARG_DEPS})
    if(TARGET ${dep} OR NOT dep MATCHES "^cz_")
      target_link_libraries(${name} ${vis} ${dep})
    endif()
  endforeach()
endfunction()

# cz_test(<name> <folder> LIBS <targets...> [ENV <VAR=value...>])
# One test program per test folder; every TEST is registered with CTest.
function(cz_test name dir)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  foreach(lib ${ARG_LIBS})
    if(lib MATCHES "^cz_" AND NOT TARGET ${lib})
      return()
    endif()
  endforeach()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${CZ_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  # gtest_discover_tests writes a list-valued property out as separate words, so
  # of an ENVIRONMENT list only the first variable would reach the tests. The
  # environment is set on the discovered tests by a file of our own, read after
  # the list of tests (TEST_INCLUDE_FILES are read in the order they are added).
  set(env "CZ_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data" ${ARG_ENV})
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${env_file}
       "if(${name}_TESTS)\n"
       "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==])\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()
