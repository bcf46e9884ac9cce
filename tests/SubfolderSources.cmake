# Configures a small project with the build helpers: a folder's library takes
# the sources of its subfolders, and so does a test folder's program, except
# the files of a subfolder that is another test program's own folder, whether
# that program is defined after the folder's program or before it.
cmake_minimum_required(VERSION 3.18)
set(project ${WORK_DIR}/subfolder-sources)
file(REMOVE_RECURSE ${project})
foreach(file src/a/A.cpp src/a/A.h src/a/sub/B.cpp src/a/sub/B.h src/a/sub/deeper/C.cpp
             tests/a/ATest.cpp tests/a/sub/BTest.cpp tests/a/drawing/DrawTest.cpp tests/a/drawing/more/MoreTest.cpp
             tests/b/BTest.cpp tests/b/sub/CTest.cpp tests/b/drawing/DrawTest.cpp)
  file(WRITE ${project}/${file} "")
endforeach()
file(WRITE ${project}/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.18)\n"
     "project(SubfolderSources CXX)\n"
     "find_package(GTest REQUIRED)\n"
     "include(GoogleTest)\n"
     "include(${SOURCE_DIR}/cmake/CzLibrary.cmake)\n"
     "cz_library(cz_a src/a DEPS)\n"
     "cz_test(test_a tests/a LIBS cz_a)\n"
     "cz_test(test_a_drawing tests/a/drawing LIBS cz_a)\n"
     "cz_test(test_b_drawing tests/b/drawing LIBS cz_a)\n"
     "cz_test(test_b tests/b LIBS cz_a)\n"
     "foreach(target cz_a test_a test_a_drawing test_b test_b_drawing)\n"
     "  get_target_property(sources \${target} SOURCES)\n"
     "  set(names \"\")\n"
     "  foreach(source \${sources})\n"
     "    file(RELATIVE_PATH name \${CMAKE_SOURCE_DIR} \${source})\n"
     "    list(APPEND names \${name})\n"
     "  endforeach()\n"
     "  list(SORT names)\n"
     "  string(REPLACE \";\" \" \" names \"\${names}\")\n"
     "  file(APPEND \${CMAKE_BINARY_DIR}/sources.txt \"\${target}: \${names}\\n\")\n"
     "endforeach()\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "subfolder sources: the configure failed: ${output}")
endif()
file(READ ${project}/build/sources.txt found)
set(expected
    "cz_a: src/a/A.cpp src/a/A.h src/a/sub/B.cpp src/a/sub/B.h src/a/sub/deeper/C.cpp\n"
    "test_a: tests/a/ATest.cpp tests/a/sub/BTest.cpp\n"
    "test_a_drawing: tests/a/drawing/DrawTest.cpp tests/a/drawing/more/MoreTest.cpp\n"
    "test_b: tests/b/BTest.cpp tests/b/sub/CTest.cpp\n"
    "test_b_drawing: tests/b/drawing/DrawTest.cpp\n")
string(CONCAT expected ${expected})
file(REMOVE_RECURSE ${project})
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "subfolder sources: expected\n${expected}got\n${found}")
endif()
