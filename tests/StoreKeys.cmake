# Fails when a name under which a value is kept in the store is written as a
# text outside its key header. Each group of store keys has one header, named
# <Group>Keys.h (or <Group>Key.h for a single switch), which declares them as
#   inline constexpr char <KEY>[] = "<name>";
# and builds the names made from a part (a prefix or suffix) in small
# functions there. Elsewhere in src/ a store call or a store variable may not
# take a text for its name, nor a name built there from a text (tank + " Cup"),
# nor a constant of its own file that holds a text, so that who shares a value
# through the store shows as an include; and no name is declared in two
# headers. A function of a file that hands its parameter on to the store as
# the name is held to the same: its callers give it a header's name.
#   cmake -DSOURCE_DIR=<tree> -P StoreKeys.cmake
cmake_minimum_required(VERSION 3.18)

set(found "")
# Store calls whose first argument is no name in the store.
set(not_keys PrepareFile)
set(space "[ \t\r\n]*")

file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*Keys.h ${SOURCE_DIR}/src/*Key.h)
set(names "")
foreach(header ${headers})
  file(STRINGS ${SOURCE_DIR}/${header} lines REGEX "constexpr[ \t]+char[ \t]+[A-Z_0-9]+[ \t]*\\[\\][ \t]*=[ \t]*\"")
  foreach(line ${lines})
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    string(MD5 key "${name}")
    if(DEFINED header_of_${key} AND NOT header_of_${key} STREQUAL header)
      string(APPEND found "\n  ${header}: \"${name}\" is declared in ${header_of_${key}} too")
      continue()
    endif()
    if(NOT DEFINED header_of_${key})
      set(header_of_${key} ${header})
      set(name_of_${key} "${name}")
      list(APPEND names ${key})
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
foreach(file ${files})
  if(file MATCHES "^src/game/storage/store/")
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${file} text)
  # What a comment says is no use of a name.
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  # An escaped quote is part of a text, not its end.
  string(REPLACE "\\\"" "'" text "${text}")
  # The first argument of a store call, to its comma or closing parenthesis
  # (one level of parentheses inside it); a call spelled inside a text (an
  # assertion's) is no call.
  string(REGEX MATCHALL
         "(^|[^\"A-Za-z_0-9])(PermanentStorage::[A-Za-z]+|Permanent[A-Za-z]*Variable[A-Za-z]*<[^<>;]*>)\\(${space}(\"[^\"]*\"|\\([^()]*\\)|[^(),;\"])*"
         calls "${text}")
  # A function of this file that hands its parameter on to the store as the
  # name: its calls are store calls too.
  set(handing "")
  foreach(call IN LISTS calls)
    if(call MATCHES "\\(${space}([a-z][A-Za-z_0-9]*)${space}$")
      string(REGEX MATCHALL "[A-Za-z_][A-Za-z_0-9]*\\(const std::string& ${CMAKE_MATCH_1}\\)" heads "${text}")
      foreach(head IN LISTS heads)
        string(REGEX REPLACE "\\(.*$" "" head "${head}")
        list(APPEND handing ${head})
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES handing)
  foreach(head IN LISTS handing)
    string(REGEX MATCHALL "(^|[^\"A-Za-z_0-9:])${head}\\(${space}(\"[^\"]*\"|\\([^()]*\\)|[^(),;\"])*" more "${text}")
    foreach(call IN LISTS more)
      string(REGEX REPLACE "^[^A-Za-z_]" "" call "${call}")
      list(APPEND calls "Permanent:${call}")
    endforeach()
  endforeach()
  foreach(call IN LISTS calls)
    if(call MATCHES "::([A-Za-z]+)\\(" AND CMAKE_MATCH_1 IN_LIST not_keys)
      continue()
    endif()
    string(FIND "${call}" "Permanent" at)
    string(SUBSTRING "${call}" ${at} -1 call)
    string(FIND "${call}" "(" open)
    math(EXPR open "${open} + 1")
    string(SUBSTRING "${call}" ${open} -1 argument)
    string(STRIP "${argument}" argument)
    # A text inside a call within the argument (an attribute's name the key
    # is read from) is no part of the key.
    string(REGEX REPLACE "\\([^()]*\\)" "()" top "${argument}")
    if(argument MATCHES "^(\"[^\"]*\")")
      string(APPEND found "\n  ${file}: ${CMAKE_MATCH_1} (a store key written as a text: give it a key header)")
    elseif(top MATCHES "\"")
      string(APPEND found "\n  ${file}: ${argument} (a store key built from a text: build it in its key header)")
    elseif(argument MATCHES "^[A-Z][A-Z_0-9]*$"
           AND text MATCHES "[^A-Za-z_0-9:]${argument}(\\[\\])?${space}=${space}\"([^\"]*)\"")
      string(APPEND found
             "\n  ${file}: ${argument} = \"${CMAKE_MATCH_2}\" (a store key held by this file: give it a key header)")
    endif()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "store keys written outside their headers:${found}")
endif()
