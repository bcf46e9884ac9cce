# Builds a small test program with cz_test and runs what CI runs of it
# (ctest -LE single): its whole run and a run of each pattern the whole run
# skips (plain and parameterised) must run every test once; a skip pattern
# that names no test must fail, as its tests would otherwise run nowhere.
cmake_minimum_required(VERSION 3.18)
set(project ${WORK_DIR}/whole-run-labels)
file(REMOVE_RECURSE ${project})
file(WRITE ${project}/tests/probe/ProbeTest.cpp
     "#include <gtest/gtest.h>\n"
     "TEST(Quick, One) {}\n"
     "TEST(Quick, Two) {}\n"
     "TEST(Slow, Forks) {}\n"
     "class Lines : public testing::TestWithParam<int> {};\n"
     "TEST_P(Lines, Run) {}\n"
     "INSTANTIATE_TEST_SUITE_P(Hack, Lines, testing::Values(1, 2));\n")
# The skip patterns come as one word, split at "|".
file(WRITE ${project}/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.18)\n"
     "project(WholeRunLabels CXX)\n"
     "enable_testing()\n"
     "find_package(GTest REQUIRED)\n"
     "include(GoogleTest)\n"
     "include(${SOURCE_DIR}/cmake/CzLibrary.cmake)\n"
     "string(REPLACE \"|\" \";\" skip \"\${SKIP}\")\n"
     "cz_test(test_probe tests/probe WHOLE_SKIP \${skip})\n")

# Builds the probe with the given skip patterns and runs what CI runs of it;
# the result, the gtest tests run (sorted, one entry a run) and the output out.
function(run_ci_tests skip out_result out_ran out_output)
  set(build ${project}/build)
  file(REMOVE_RECURSE ${build})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${build} "-DSKIP=${skip}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the probe program did not build:\n${output}")
  endif()
  execute_process(COMMAND ${CTEST_COMMAND} --test-dir ${build} -LE single -V
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX MATCHALL "\\[ RUN      \\] [^\n]*" lines "${output}")
  set(ran "")
  foreach(line ${lines})
    string(REGEX REPLACE "^\\[ RUN      \\] " "" test "${line}")
    list(APPEND ran "${test}")
  endforeach()
  list(SORT ran)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_ran} "${ran}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(failures "")
run_ci_tests("Slow.*|Hack/Lines.*/1" result ran output)
set(expected Hack/Lines.Run/0 Hack/Lines.Run/1 Quick.One Quick.Two Slow.Forks)
if(NOT result EQUAL 0 OR NOT ran STREQUAL "${expected}")
  string(APPEND failures "\n  CI ran [${ran}] instead of each of [${expected}] once:\n${output}")
endif()
run_ci_tests("Slwo.*" result ran output)
if(result EQUAL 0 OR NOT output MATCHES "test_probe\\.alone\\.Slwo\\.\\*[^\n]*Failed")
  string(APPEND failures "\n  a skip pattern that names no test went unnoticed:\n${output}")
endif()
file(REMOVE_RECURSE ${project})
if(failures)
  message(FATAL_ERROR "whole-run labels:${failures}")
endif()
