# The launcher's dialogs use GTK 3; nothing else links it.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
cz_library(cz_gtk src/platform/gtk DEPS PkgConfig::GTK3)

# The screensaver launcher, corvale-zintra-screensaver: its logic as one
# static library (so the tests link it), and the program.
file(GLOB launcher_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/launcher/*.cpp)
list(FILTER launcher_sources EXCLUDE REGEX "/Main\\.cpp$")
file(GLOB launcher_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/launcher/*.h)
add_library(cz_launcher STATIC ${launcher_sources} ${launcher_headers})
target_include_directories(cz_launcher PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_compile_options(cz_launcher PRIVATE ${CZ_WARNINGS})
target_link_libraries(cz_launcher PUBLIC cz_win32 cz_gtk)

# Debian's 7-Zip self-extracting module (p7zip-full).
set(CZ_SFX_MODULE /usr/lib/p7zip/7zCon.sfx)
find_program(CZ_7Z 7z REQUIRED)

# cz_pack_game(<output> PROGRAM <file> [SETTINGS <file>] [DATA <folders...>] [DEPENDS <targets/files...>])
function(cz_pack_game output)
  cmake_parse_arguments(ARG "" "PROGRAM;SETTINGS" "DATA;DEPENDS" ${ARGN})
  set(data_files "")
  foreach(folder ${ARG_DATA})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*)
    list(APPEND data_files ${files})
  endforeach()
  string(REPLACE ";" "\\;" data_list "${ARG_DATA}")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=${ARG_PROGRAM} -DSETTINGS=${ARG_SETTINGS} "-DDATA=${data_list}"
            -DMODULE=${CZ_SFX_MODULE} -DSTAGE=${output}.stage -DOUTPUT=${output}
            -P ${CMAKE_SOURCE_DIR}/cmake/CzPackGame.cmake
    DEPENDS ${ARG_PROGRAM} ${data_files} ${ARG_DEPENDS} ${CMAKE_SOURCE_DIR}/cmake/CzPackGame.cmake
    COMMENT "Packing ${output}"
    VERBATIM)
endfunction()
