# What the tests of the tree checks share: each plants one case in a small
# tree, runs its check and judges the outcome here, so that every check's
# cases read alike and a failure names its case the same way.

# Appends to the list named by failures_var what is wrong with the outcome of
# the case described by what: "passes" expects the check to pass, anything
# else to fail with that text in its output.
function(cz_judge_planted_case what expected result output failures_var)
  set(failures "${${failures_var}}")
  string(FIND "${output}" "${expected}" at)
  if(expected STREQUAL "passes" AND NOT result EQUAL 0)
    string(APPEND failures "\n  ${what}: failed: ${output}")
  elseif(NOT expected STREQUAL "passes" AND (result EQUAL 0 OR at EQUAL -1))
    string(APPEND failures "\n  ${what}: expected \"${expected}\", got: ${output}")
  endif()
  set(${failures_var} "${failures}" PARENT_SCOPE)
endfunction()

# Runs the check script on one small tree per case and stops with a list of
# every case that came out wrong. Each case is a pair: "file|line" (the line
# is appended to that file of the clean tree; "@" stands for ";", which would
# split the list) and what the check must report ("passes" when it must
# pass). clean_tree names a function that writes the clean tree into the
# folder it is given.
function(cz_run_planted_cases title tree check_script clean_tree)
  set(cases ${ARGN})
  set(failures "")
  list(LENGTH cases count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET cases ${i} case)
    list(GET cases ${j} expected)
    string(FIND "${case}" "|" bar)
    string(SUBSTRING "${case}" 0 ${bar} file)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${case}" ${bar} -1 line)
    string(REPLACE "@" ";" line "${line}")
    file(REMOVE_RECURSE ${tree})
    cmake_language(CALL ${clean_tree} ${tree})
    file(APPEND ${tree}/${file} "${line}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${check_script}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    cz_judge_planted_case("${file} with ${line}" "${expected}" "${result}" "${output}" failures)
  endforeach()
  file(REMOVE_RECURSE ${tree})
  if(failures)
    message(FATAL_ERROR "${title}:${failures}")
  endif()
endfunction()
