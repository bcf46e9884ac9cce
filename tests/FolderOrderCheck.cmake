# Runs the folder-order check on small trees: each case adds one line (an
# include, or for CMakeLists.txt one library definition, which stands for the
# library's first) to a file of an otherwise well-ordered tree and says what
# the check must report ("passes" when it must pass).
cmake_minimum_required(VERSION 3.18)
include(${CMAKE_CURRENT_LIST_DIR}/PlantedCases.cmake)
set(tree ${WORK_DIR}/folder-order)

function(write_clean_tree root)
  # The well-ordered part: every folder once, each reaching one level down.
  file(WRITE ${root}/src/game/core/Object.h "#pragma once\n#include <string>\n#include \"platform/win32/Files.h\"\n")
  file(WRITE ${root}/src/game/tank/Fish.h "#include \"game/core/Object.h\"\n")
  file(WRITE ${root}/src/game/program/Main.cpp "#include \"game/tank/Fish.h\"\n")
  file(WRITE ${root}/src/platform/win32/Files.h "#pragma once\n")
  file(WRITE ${root}/src/platform/d3dx/Math.h "#include \"platform/win32/Files.h\"\n")
  file(WRITE ${root}/CMakeLists.txt
       "cz_library(cz_win32 src/platform/win32 DEPS Threads::Threads)\n"
       "cz_library(cz_core src/game/core DEPS cz_win32)\n"
       "cz_library(cz_tank src/game/tank DEPS cz_core)\n"
       "cz_library(cz_program src/game/program DEPS cz_tank)\n"
       "cz_library(cz_d3dx src/platform/d3dx DEPS cz_win32)\n")
endfunction()

set(cases
    "src/game/tank/Fish.cpp|#include \"game/core/Object.h\"" passes
    "src/game/tank/Fish.cpp|#include \"platform/d3d8/Device.h\"" passes
    "src/game/program/Main.cpp|#include \"game/progression/Shop.h\"" passes
    "src/platform/d3dx/Math.cpp|#include \"platform/d3d8/Device.h\"" passes
    "src/game/tank/Fish.cpp|#include \"game/tank/Scene.h\"" passes
    "src/game/tank/fish/Fish.cpp|#include \"game/tank/scene/Scene.h\"" passes
    "src/game/tank/fish/Fish.cpp|#include \"game/media/images/Image.h\"" passes
    "src/game/media/images/Image.cpp|#include \"game/tank/fish/Fish.h\"" "src/game/media/images/Image.cpp: #include \"game/tank/fish/Fish.h\" (game/media"
    "src/game/core/Object.cpp|#include \"game/tank/Fish.h\"" "src/game/core/Object.cpp: #include \"game/tank/Fish.h\" (game/core may include only folders below it)"
    "src/game/app/Window.cpp|#include \"game/program/Main.h\"" "src/game/app/Window.cpp: #include \"game/program/Main.h\" (game/app"
    "src/game/movies/Movie.cpp|#include \"game/tank/Fish.h\"" "src/game/movies/Movie.cpp: #include \"game/tank/Fish.h\" (game/movies"
    "src/game/tank/Deep/Fish.cpp|#include \"game/movies/Movie.h\"" "src/game/tank/Deep/Fish.cpp: #include \"game/movies/Movie.h\" (game/tank"
    "src/game/core/Object.h|#include \"game/media/Texture.h\"" "src/game/core/Object.h: #include \"game/media/Texture.h\""
    "src/platform/d3d8/Device.cpp|#include \"game/core/Object.h\"" "src/platform/d3d8/Device.cpp: #include \"game/core/Object.h\" (platform/d3d8"
    "src/platform/d3d8/Device.cpp|#include \"platform/d3dx/Math.h\"" "src/platform/d3d8/Device.cpp: #include \"platform/d3dx/Math.h\" (platform/d3d8"
    "src/game/core/Object.cpp|#include \"../tank/Fish.h\"" "src/game/core/Object.cpp: #include \"../tank/Fish.h\" (include from the src/ root)"
    "src/game/core/Object.cpp|#include \"game/aquarium/Fish.h\"" "(no such folder in the order)"
    "src/game/aquarium/Fish.cpp|#include \"game/core/Object.h\"" "src/game/aquarium: a folder without a place in the order"
    "CMakeLists.txt|cz_library(cz_tank src/game/tank DEPS cz_core Threads::Threads \${EXTRA})" passes
    "CMakeLists.txt|cz_library(cz_d3dx src/platform/d3dx\n           DEPS cz_win32 m)" passes
    "CMakeLists.txt|cz_library(cz_core src/game/core DEPS cz_win32 cz_tank)"
    "CMakeLists.txt: cz_core links cz_tank (game/core may link only the libraries of folders below it)"
    "CMakeLists.txt|cz_library(cz_win32 src/platform/win32\n           DEPS cz_core)"
    "CMakeLists.txt: cz_win32 links cz_core (platform/win32 may link only"
    "CMakeLists.txt|cz_library(cz_movies src/game/movies DEPS cz_tank)"
    "CMakeLists.txt: cz_movies links cz_tank (game/movies may link only the libraries of folders below it)"
    "CMakeLists.txt|cz_library(cz_program src/game/program DEPS cz_tank cz_core)"
    "CMakeLists.txt: cz_program links cz_core, but src/game/program includes nothing of game/core"
    "CMakeLists.txt|cz_library(cz_fish src/game/aquarium DEPS cz_core)"
    "CMakeLists.txt: cz_fish builds src/game/aquarium (no such folder in the order)")
cz_run_planted_cases("folder order check" ${tree} ${CMAKE_CURRENT_LIST_DIR}/FolderOrder.cmake write_clean_tree ${cases})
