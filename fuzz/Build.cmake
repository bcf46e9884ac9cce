# Builds the fuzz targets with clang (cmake -P): the program's own build uses g++,
# whose sanitizers have no libFuzzer. Called by the test that the fuzz runs need.
#   -DSOURCE_DIR=<fuzz folder> -DBINARY_DIR=<build folder>
find_program(CLANG clang)
find_program(CLANGXX clang++)
if(NOT CLANG OR NOT CLANGXX)
  message(FATAL_ERROR "clang and clang++ are needed for the fuzz targets: run scripts/setup")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G Ninja
                        -DCMAKE_C_COMPILER=${CLANG} -DCMAKE_CXX_COMPILER=${CLANGXX}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring the fuzz targets failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} -j 4 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()

# New inputs go to a working corpus in the build folder; the seeds in the tree stay as they are.
foreach(format png jpeg tga pack mesh)
  file(MAKE_DIRECTORY ${BINARY_DIR}/work/${format})
endforeach()
file(MAKE_DIRECTORY ${BINARY_DIR}/artifacts)
