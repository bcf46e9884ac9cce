# The script bindings of every game folder sit beside the classes they bind
# (wrap_*.cpp). Those of the folders under the application frame are built into
# cz_app, which owns the Lua state; a folder built on top of cz_app (the GUI and
# what rests on it) keeps its bindings in its own library and enters them in the
# Lua state at start-up (ScriptMap::AddBindings). The other folder libraries
# stay free of Lua. luabind is template-heavy: each binding file costs seconds
# and most of a gigabyte to compile, so keep them few.
set(CZ_LUA_UPPER_FOLDERS gui controls widgets movies progression hiddenobject)
if(TARGET cz_app)
  file(GLOB_RECURSE CZ_LUA_BINDINGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/game/wrap_*.cpp)
  foreach(binding ${CZ_LUA_BINDINGS})
    # The game folder, whichever of its subfolders holds the binding.
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src/game ${binding})
    string(REGEX REPLACE "/.*" "" folder ${folder})
    if(folder IN_LIST CZ_LUA_UPPER_FOLDERS)
      if(NOT TARGET cz_${folder})
        message(FATAL_ERROR "${binding}: there is no library cz_${folder} for it")
      endif()
      target_sources(cz_${folder} PRIVATE ${binding})
    else()
      target_sources(cz_app PRIVATE ${binding})
    endif()
  endforeach()
  target_include_directories(cz_app PUBLIC ${LUABIND_INCLUDE_DIRS} ${Boost_INCLUDE_DIRS})
  target_compile_definitions(cz_app PUBLIC LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS)
endif()
