# Fails when a source folder includes a folder at its own level or above it.
# The game folders stack from core up to the program's entry; two folders on one
# level (movies and tank) know nothing of each other. The platform layers lie
# below every game folder and never reach up into it. A folder missing from
# this order fails too, so that a new one is given its place.
#   cmake -DSOURCE_DIR=<tree> -P FolderOrder.cmake
set(game_levels
    core 1  storage 2  media 3  app 4  gui 5  controls 6  widgets 7
    movies 8  tank 8  progression 9  hiddenobject 10  program 11)
set(platform_levels win32 1  gtk 1  d3d8 2  bass 2  d3dx 3)

# level_<kind>_<folder> for every folder of the order.
foreach(kind game platform)
  set(pairs ${${kind}_levels})
  list(LENGTH pairs count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET pairs ${i} folder)
    list(GET pairs ${j} level)
    set(level_${kind}_${folder} ${level})
  endforeach()
endforeach()

set(found "")
foreach(kind game platform)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/src/${kind} ${SOURCE_DIR}/src/${kind}/*)
  foreach(folder ${folders})
    if(NOT IS_DIRECTORY ${SOURCE_DIR}/src/${kind}/${folder})
      continue()
    endif()
    if(NOT DEFINED level_${kind}_${folder})
      string(APPEND found "\n  src/${kind}/${folder}: a folder without a place in the order (tests/FolderOrder.cmake)")
      continue()
    endif()
    set(own ${level_${kind}_${folder}})
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/${kind}/${folder}/*.h
         ${SOURCE_DIR}/src/${kind}/${folder}/*.cpp)
    foreach(file ${files})
      file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line ${lines})
        if(line MATCHES "\"\\.\\./")
          string(APPEND found "\n  ${file}: ${line} (include from the src/ root)")
        elseif(line MATCHES "\"(game|platform)/([^/\"]+)/")
          set(to_kind ${CMAKE_MATCH_1})
          set(to ${CMAKE_MATCH_2})
          if(to_kind STREQUAL kind AND to STREQUAL folder)
            continue()
          endif()
          if(NOT DEFINED level_${to_kind}_${to})
            string(APPEND found "\n  ${file}: ${line} (no such folder in the order)")
          elseif(to_kind STREQUAL "platform" AND kind STREQUAL "game")
            # Every platform layer lies below every game folder.
          elseif(NOT to_kind STREQUAL kind OR NOT level_${to_kind}_${to} LESS own)
            string(APPEND found "\n  ${file}: ${line} (${kind}/${folder} may include only folders below it)")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes against the order of the folders:${found}")
endif()
