# The script bindings of every game folder sit beside the classes they bind
# (wrap_*.cpp) and are built into cz_app, which owns the Lua state; the folder
# libraries stay free of Lua. luabind is template-heavy: each binding file costs
# seconds and most of a gigabyte to compile, so keep them few.
if(TARGET cz_app)
  file(GLOB CZ_LUA_BINDINGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/game/*/wrap_*.cpp)
  target_sources(cz_app PRIVATE ${CZ_LUA_BINDINGS})
  target_include_directories(cz_app PUBLIC ${LUABIND_INCLUDE_DIRS} ${Boost_INCLUDE_DIRS})
  target_compile_definitions(cz_app PUBLIC LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS)
endif()
