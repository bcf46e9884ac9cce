# Fails when a test program would take its display, sound card or leak check
# from the shell that runs CTest: on a fresh machine a test that opens a window
# would then show it, or fail on leaks from system libraries.
#
# The verbose listing is read line by line in one pass. (Taking each test out
# of CTest's JSON listing would parse the whole listing again for every test,
# which grows with the square of the number of tests.) Each test's block ends
# with its "Test #n: name" line:
#   12: Test command: /path/test_core "--gtest_filter=..."
#   12: Environment variables:
#   12:  SDL_VIDEODRIVER=offscreen
#     Test  #12: IntTest.Parse
execute_process(COMMAND ${CTEST_COMMAND} --test-dir ${BUILD_DIR} -N -V
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests of ${BUILD_DIR}")
endif()
set(required SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "ASAN_OPTIONS=detect_leaks=[01](:.*)?")
set(found "")
# A semicolon in a command would split a line in two list items.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(program "")
set(environment "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9]+: Test command: *([^ \"]*)")
    set(program "${CMAKE_MATCH_1}")
    set(environment "")
  elseif(line MATCHES "^[0-9]+:  ([A-Za-z_][A-Za-z0-9_]*=.*)$")
    list(APPEND environment "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ *Test +#[0-9]+: *(.*)$")
    # A program built by a fixture test (the fuzz targets) has no command yet
    # when the list is made; its name stands in for it.
    if(program STREQUAL "")
      set(program "${CMAKE_MATCH_1}")
    endif()
    # The checks run as CMake scripts need no devices.
    if(NOT program STREQUAL "${CMAKE_COMMAND}")
      foreach(setting ${required})
        set(matched FALSE)
        foreach(value ${environment})
          if(value MATCHES "^${setting}$")
            set(matched TRUE)
          endif()
        endforeach()
        if(NOT matched)
          get_filename_component(name ${program} NAME)
          list(APPEND found "${name}: no ${setting}")
          break()
        endif()
      endforeach()
    endif()
    set(program "")
    set(environment "")
  endif()
endforeach()
if(found)
  # One line for each program is enough.
  list(REMOVE_DUPLICATES found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "test programs without their own environment:\n  ${text}")
endif()
