# Runs the format check on a small tree of one formatted and one unformatted
# source: the check must fail and name the unformatted one only.
cmake_minimum_required(VERSION 3.18)
set(tree ${WORK_DIR}/format-check)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/Tidy.cpp "int Answer() { return 42; }\n")
file(WRITE ${tree}/Messy.cpp "int  Answer( ) {return 42;}\n")
execute_process(COMMAND bash ${SOURCE_DIR}/scripts/format --check ${tree}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed an unformatted source:\n${output}")
endif()
if(NOT output MATCHES "Messy\\.cpp" OR output MATCHES "Tidy\\.cpp")
  message(FATAL_ERROR "the check must name Messy.cpp and only it:\n${output}")
endif()
file(REMOVE ${tree}/Messy.cpp)
execute_process(COMMAND bash ${SOURCE_DIR}/scripts/format --check ${tree}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check failed a formatted tree:\n${output}")
endif()
