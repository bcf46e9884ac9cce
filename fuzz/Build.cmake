# Builds the fuzz targets with clang (cmake -P): the program's own build uses g++,
# whose sanitizers have no libFuzzer. Called by the test that the fuzz runs need.
#   -DSOURCE_DIR=<fuzz folder> -DBINARY_DIR=<build folder> [-DJOBS=<parallel jobs>]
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
# The jobs scripts/test was given (JOBS in the environment), else as many as the
# machine has cores: the test runs beside the rest of the suite, and more jobs
# than cores only make each one wait.
if(NOT JOBS AND DEFINED ENV{JOBS})
  set(JOBS $ENV{JOBS})
elseif(NOT JOBS)
  cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} -j ${JOBS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()

# New inputs go to a working corpus in the build folder; the seeds in the tree stay as they are.
foreach(format png jpeg tga pack mesh video ogg xml store settings registry xscreensaver)
  file(MAKE_DIRECTORY ${BINARY_DIR}/work/${format})
endforeach()
# Seeds that are made, not kept in the tree.
foreach(format video ogg)
  file(MAKE_DIRECTORY ${BINARY_DIR}/seeds/${format})
  execute_process(COMMAND ${BINARY_DIR}/fuzz_${format}_seeds ${BINARY_DIR}/seeds/${format} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "writing the ${format} seeds failed")
  endif()
endforeach()
file(MAKE_DIRECTORY ${BINARY_DIR}/artifacts)
