# Writes every picture under IN in the forms the program reads, at the same
# place under OUT: cmake -DFORMS=<cz_texture_forms> -DIN=<folder> -DOUT=<folder> -P Forms.cmake
file(GLOB_RECURSE pictures RELATIVE ${IN} ${IN}/*.png)
foreach(picture ${pictures})
  get_filename_component(folder ${picture} DIRECTORY)
  get_filename_component(name ${picture} NAME_WE)
  file(MAKE_DIRECTORY ${OUT}/${folder})
  execute_process(COMMAND ${FORMS} alpha ${IN}/${picture} ${OUT}/${folder}/${name} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${picture}: cz_texture_forms failed")
  endif()
endforeach()
