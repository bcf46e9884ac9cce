# Writes every picture under IN in the forms the program reads, at the same
# place under OUT: cmake -DFORMS=<cz_texture_forms> -DIN=<folder> -DOUT=<folder> -P Forms.cmake
# All pictures in one call of the tool: a start of a sanitized tool costs more
# than the picture it writes.
file(GLOB_RECURSE pictures RELATIVE ${IN} ${IN}/*.png)
set(pairs "")
foreach(picture ${pictures})
  get_filename_component(folder ${picture} DIRECTORY)
  get_filename_component(name ${picture} NAME_WE)
  file(MAKE_DIRECTORY ${OUT}/${folder})
  list(APPEND pairs ${IN}/${picture} ${OUT}/${folder}/${name})
endforeach()
if(pairs)
  execute_process(COMMAND ${FORMS} alpha ${pairs} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${IN}: cz_texture_forms failed (the picture it names above)")
  endif()
endif()
