# Packs a program and its data into one self-extracting file: the files are
# staged under their shipped names, archived with 7z (LZMA, solid) and put
# behind the self-extracting module.
#   cmake -DPROGRAM=<file> -DSETTINGS=<file or empty> -DDATA=<folder|folder...>
#         -DMODULE=<7zCon.sfx> -DSTAGE=<folder> -DOUTPUT=<file> [-DLEVEL=<0-9>] -P CzPackGame.cmake
# The data folders come joined by '|'.
string(REPLACE "|" ";" DATA "${DATA}")
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/base)
file(COPY ${PROGRAM} DESTINATION ${STAGE} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
get_filename_component(program_name ${PROGRAM} NAME)
if(NOT program_name STREQUAL "corvale-zintra")
  file(RENAME ${STAGE}/${program_name} ${STAGE}/corvale-zintra)
endif()
set(entries corvale-zintra base)
if(SETTINGS AND EXISTS ${SETTINGS})
  file(COPY ${SETTINGS} DESTINATION ${STAGE})
  list(APPEND entries settings.ini)
endif()
foreach(folder ${DATA})
  if(EXISTS ${folder})
    file(COPY ${folder}/ DESTINATION ${STAGE}/base)
  endif()
endforeach()
if(NOT DEFINED LEVEL)
  set(LEVEL 5)
endif()
file(REMOVE ${STAGE}.7z)
execute_process(COMMAND 7z a -t7z -m0=lzma -mx=${LEVEL} -ms=on -bd -y ${STAGE}.7z ${entries}
                WORKING_DIRECTORY ${STAGE} OUTPUT_QUIET RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "7z could not pack ${STAGE}")
endif()
execute_process(COMMAND cat ${MODULE} ${STAGE}.7z OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE joined)
if(NOT joined EQUAL 0)
  message(FATAL_ERROR "could not write ${OUTPUT}")
endif()
