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
