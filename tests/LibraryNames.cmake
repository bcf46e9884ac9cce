# Configures small projects with the build helpers: a library, test or
# benchmark definition that names a library or folder that is not there must
# stop the configure and name it; one that names a library whose folder holds
# no code yet is left out without a word.
cmake_minimum_required(VERSION 3.18)
include(${CMAKE_CURRENT_LIST_DIR}/PlantedCases.cmake)
set(project ${WORK_DIR}/library-names)
file(REMOVE_RECURSE ${project})
file(WRITE ${project}/src/empty/README.md "Later.\n")
file(WRITE ${project}/tests/empty/Test.cpp "")
file(WRITE ${project}/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.18)\n"
     "project(LibraryNames NONE)\n"
     "include(${SOURCE_DIR}/cmake/CzLibrary.cmake)\n"
     "cz_library(cz_empty src/empty DEPS)\n"
     "cmake_language(EVAL CODE \"\${DEFINITION}\")\n"
     "if(TARGET cz_empty OR TARGET test_empty)\n"
     "  message(FATAL_ERROR \"a target for a folder without code\")\n"
     "endif()\n")

# Each case: the definition, then what the configure must say ("passes" when it must pass).
set(cases
    "cz_test(test_empty tests/empty LIBS cz_empty)" passes
    "cz_library(cz_more src/empty DEPS cz_empty)" passes
    "cz_test(test_empty tests/empty LIBS cz_emtpy)" "cz_test(test_empty): there is no library cz_emtpy"
    "cz_test(test_empty tests/empty LIBS cz_empty GTest::gtets)" "cz_test(test_empty): there is no library GTest::gtets"
    "cz_test(test_empty tests/emtpy LIBS cz_empty)" "cz_test(test_empty): there is no folder tests/emtpy"
    "cz_library(cz_more src/empty DEPS cz_emtpy)" "cz_library(cz_more): there is no library cz_emtpy"
    "cz_library(cz_more src/emtpy)" "cz_library(cz_more): there is no folder src/emtpy")
set(failures "")
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET cases ${i} definition)
  list(GET cases ${j} expected)
  file(REMOVE_RECURSE ${project}/build)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build "-DDEFINITION=${definition}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  cz_judge_planted_case("${definition}" "${expected}" "${result}" "${output}" failures)
endforeach()
file(REMOVE_RECURSE ${project})
if(failures)
  message(FATAL_ERROR "library names:${failures}")
endif()
