# Packs a program and its data into one self-extracting file: the files are
# staged under their shipped names, archived with 7z (LZMA, solid in blocks of
# a megabyte) and put behind the self-extracting module. Beside it,
# <OUTPUT>.files lists each file the package holds, a line each:
# "<size> <CRC-32 in hex> <permissions in octal> <path>", by which the launcher
# tells the files of a stopped unpack that are whole.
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
# A start that goes on with a stopped unpack decodes again what comes before
# the files it still needs in their solid block: blocks of a megabyte keep
# that short, and cost the package about one percent of its size.
set(SOLID_BLOCK 1m)
execute_process(COMMAND 7z a -t7z -m0=lzma -mx=${LEVEL} -ms=${SOLID_BLOCK} -bd -y ${STAGE}.7z ${entries}
                WORKING_DIRECTORY ${STAGE} OUTPUT_QUIET RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "7z could not pack ${STAGE}")
endif()
execute_process(COMMAND cat ${MODULE} ${STAGE}.7z OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE joined)
if(NOT joined EQUAL 0)
  message(FATAL_ERROR "could not write ${OUTPUT}")
endif()

# The list of the files, from the archive's own headers (their CRC-32 as the
# module checks them). The permissions are the ones the module gives each
# file, from its type-and-permission text ("-rwxr-xr-x").
execute_process(COMMAND 7z l -slt -bd ${STAGE}.7z OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "7z could not list ${STAGE}.7z")
endif()
# Each entry is a group of "<key> = <value>" lines; a ';' in a path would
# split CMake's list of lines, and stands as a character of its own meanwhile.
string(ASCII 31 SEMICOLON_STAND_IN)
string(REPLACE ";" "${SEMICOLON_STAND_IN}" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(files "")
set(count 0)
set(path "")
foreach(line ${lines})
  if(line MATCHES "^Path = (.*)$")
    set(path "${CMAKE_MATCH_1}")
    string(REPLACE "${SEMICOLON_STAND_IN}" ";" path "${path}")
  elseif(line MATCHES "^Size = ([0-9]+)$")
    set(size ${CMAKE_MATCH_1})
  elseif(line MATCHES "^Attributes = (.*)$")
    set(attributes "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^CRC = ([0-9A-F]*)$" AND NOT path STREQUAL "")
    set(crc "${CMAKE_MATCH_1}")
    # Folders have no CRC and are made on the way to their files.
    if(attributes MATCHES "^D")
      continue()
    endif()
    if(NOT attributes MATCHES " -([r-][w-][x-])([r-][w-][x-])([r-][w-][x-])$" OR crc STREQUAL "")
      message(FATAL_ERROR "7z lists ${path} without its permissions or its CRC: \"${attributes}\"")
    endif()
    set(mode "")
    foreach(triple ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
      set(digit 0)
      if(triple MATCHES "r")
        math(EXPR digit "${digit} + 4")
      endif()
      if(triple MATCHES "w")
        math(EXPR digit "${digit} + 2")
      endif()
      if(triple MATCHES "x")
        math(EXPR digit "${digit} + 1")
      endif()
      string(APPEND mode ${digit})
    endforeach()
    string(APPEND files "${size} ${crc} ${mode} ${path}\n")
    math(EXPR count "${count} + 1")
    set(path "")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "7z lists no files in ${STAGE}.7z")
endif()
file(WRITE ${OUTPUT}.files "${files}")
