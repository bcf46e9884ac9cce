# Runs the folder-order check on small trees: each case writes one file with one
# include into an otherwise well-ordered tree and says what the check must
# report ("passes" when it must pass).
cmake_minimum_required(VERSION 3.18)
set(tree ${WORK_DIR}/folder-order)

set(cases
    "src/game/tank/Fish.cpp|game/core/Object.h" passes
    "src/game/tank/Fish.cpp|platform/d3d8/Device.h" passes
    "src/game/program/Main.cpp|game/progression/Shop.h" passes
    "src/platform/d3dx/Math.cpp|platform/d3d8/Device.h" passes
    "src/game/tank/Fish.cpp|game/tank/Scene.h" passes
    "src/game/tank/fish/Fish.cpp|game/tank/scene/Scene.h" passes
    "src/game/tank/fish/Fish.cpp|game/media/images/Image.h" passes
    "src/game/media/images/Image.cpp|game/tank/fish/Fish.h" "src/game/media/images/Image.cpp: #include \"game/tank/fish/Fish.h\" (game/media"
    "src/game/core/Object.cpp|game/tank/Fish.h" "src/game/core/Object.cpp: #include \"game/tank/Fish.h\" (game/core may include only folders below it)"
    "src/game/app/Window.cpp|game/program/Main.h" "src/game/app/Window.cpp: #include \"game/program/Main.h\" (game/app"
    "src/game/movies/Movie.cpp|game/tank/Fish.h" "src/game/movies/Movie.cpp: #include \"game/tank/Fish.h\" (game/movies"
    "src/game/tank/Deep/Fish.cpp|game/movies/Movie.h" "src/game/tank/Deep/Fish.cpp: #include \"game/movies/Movie.h\" (game/tank"
    "src/game/core/Object.h|game/media/Texture.h" "src/game/core/Object.h: #include \"game/media/Texture.h\""
    "src/platform/d3d8/Device.cpp|game/core/Object.h" "src/platform/d3d8/Device.cpp: #include \"game/core/Object.h\" (platform/d3d8"
    "src/platform/d3d8/Device.cpp|platform/d3dx/Math.h" "src/platform/d3d8/Device.cpp: #include \"platform/d3dx/Math.h\" (platform/d3d8"
    "src/game/core/Object.cpp|../tank/Fish.h" "src/game/core/Object.cpp: #include \"../tank/Fish.h\" (include from the src/ root)"
    "src/game/core/Object.cpp|game/aquarium/Fish.h" "(no such folder in the order)"
    "src/game/aquarium/Fish.cpp|game/core/Object.h" "src/game/aquarium: a folder without a place in the order")
set(failures "")
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET cases ${i} case)
  list(GET cases ${j} expected)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 file)
  list(GET case 1 include)
  file(REMOVE_RECURSE ${tree})
  # The well-ordered part: every folder once, each reaching one level down.
  file(WRITE ${tree}/src/game/core/Object.h "#pragma once\n#include <string>\n#include \"platform/win32/Files.h\"\n")
  file(WRITE ${tree}/src/game/tank/Fish.h "#include \"game/core/Object.h\"\n")
  file(WRITE ${tree}/src/game/program/Main.cpp "#include \"game/tank/Fish.h\"\n")
  file(WRITE ${tree}/src/platform/win32/Files.h "#pragma once\n")
  file(WRITE ${tree}/src/platform/d3dx/Math.h "#include \"platform/win32/Files.h\"\n")
  file(APPEND ${tree}/${file} "#include \"${include}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CMAKE_CURRENT_LIST_DIR}/FolderOrder.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(FIND "${output}" "${expected}" at)
  if(expected STREQUAL "passes" AND NOT result EQUAL 0)
    string(APPEND failures "\n  ${file} including ${include}: failed: ${output}")
  elseif(NOT expected STREQUAL "passes" AND (result EQUAL 0 OR at EQUAL -1))
    string(APPEND failures "\n  ${file} including ${include}: expected \"${expected}\", got: ${output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${tree})
if(failures)
  message(FATAL_ERROR "folder order check:${failures}")
endif()
