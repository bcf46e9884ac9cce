# The launcher's dialogs use GTK 3; nothing else links it.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
find_package(X11 REQUIRED)
cz_library(cz_gtk src/platform/gtk DEPS PkgConfig::GTK3 X11::X11)

# The screensaver launcher, corvale-zintra-screensaver: its logic as one
# static library (so the tests link it), and the program.
file(GLOB launcher_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/launcher/*.cpp)
list(FILTER launcher_sources EXCLUDE REGEX "/Main\\.cpp$")
file(GLOB launcher_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/launcher/*.h)
add_library(cz_launcher STATIC ${launcher_sources} ${launcher_headers})
target_include_directories(cz_launcher PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_compile_options(cz_launcher PRIVATE ${CZ_WARNINGS})
# zlib: the CRC-32 by which the files of a stopped unpack are found whole.
target_link_libraries(cz_launcher PUBLIC cz_win32 cz_gtk ZLIB::ZLIB)

# Debian's 7-Zip self-extracting module (p7zip-full).
set(CZ_SFX_MODULE /usr/lib/p7zip/7zCon.sfx)
find_program(CZ_7Z 7z REQUIRED)

# cz_pack_game(<output> PROGRAM <file> [SETTINGS <file>] [DATA <folders...>] [DEPENDS <targets/files...>])
# Makes <output> and the list of the files it holds, <output>.files.
function(cz_pack_game output)
  cmake_parse_arguments(ARG "" "PROGRAM;SETTINGS" "DATA;DEPENDS" ${ARGN})
  set(data_files "")
  foreach(folder ${ARG_DATA})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*)
    list(APPEND data_files ${files})
  endforeach()
  # A list cannot cross the command line whole: its folders travel joined by '|'.
  string(REPLACE ";" "|" data_list "${ARG_DATA}")
  # The shipped package is packed hard; a test build's, whose program carries
  # sanitizers and full debug information, packs the same files fast.
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
    set(level 5)
  else()
    set(level 1)
  endif()
  add_custom_command(OUTPUT ${output} ${output}.files
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=${ARG_PROGRAM} -DSETTINGS=${ARG_SETTINGS} "-DDATA=${data_list}"
            -DMODULE=${CZ_SFX_MODULE} -DSTAGE=${output}.stage -DOUTPUT=${output} -DLEVEL=${level}
            -P ${CMAKE_SOURCE_DIR}/cmake/CzPackGame.cmake
    DEPENDS ${ARG_PROGRAM} ${ARG_SETTINGS} ${data_files} ${ARG_DEPENDS} ${CMAKE_SOURCE_DIR}/cmake/CzPackGame.cmake
    COMMENT "Packing ${output}"
    VERBATIM)
endfunction()

# The launcher's pictures, drawn from SVG in the look of the tanks.
set(art ${CMAKE_SOURCE_DIR}/tools/launcher-art)
set(art_out ${CMAKE_BINARY_DIR}/launcher-art)
find_program(CZ_RSVG_CONVERT rsvg-convert REQUIRED)
add_executable(cz_png_to_jpeg ${art}/PngToJpeg.cpp)
target_compile_options(cz_png_to_jpeg PRIVATE ${CZ_WARNINGS})
target_link_libraries(cz_png_to_jpeg PRIVATE PNG::PNG JPEG::JPEG)
function(cz_launcher_picture output svg width height)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${art_out}
    COMMAND ${CZ_RSVG_CONVERT} -w ${width} -h ${height} ${svg} -o ${output}
    DEPENDS ${svg} VERBATIM)
endfunction()
cz_launcher_picture(${art_out}/preview.png ${art}/scene.svg 155 115)
cz_launcher_picture(${art_out}/dialog.png ${art}/scene.svg 200 133)
cz_launcher_picture(${art_out}/about.png ${art}/emblem.svg 140 140)
cz_launcher_picture(${art_out}/loader.png ${art}/scene.svg 800 600)
add_custom_command(OUTPUT ${art_out}/loader.jpg
  COMMAND cz_png_to_jpeg ${art_out}/loader.png ${art_out}/loader.jpg
  DEPENDS cz_png_to_jpeg ${art_out}/loader.png VERBATIM)
# A custom command's output is known only to the targets of its own folder
# with the Makefile generator: other folders wait for this target instead.
add_custom_target(cz_launcher_art DEPENDS ${art_out}/preview.png ${art_out}/dialog.png ${art_out}/about.png
                                          ${art_out}/loader.jpg)

# The program and its shipped data in one self-extracting package; the data
# generated into the build tree (fonts, sounds, pictures) goes in beside data/base.
set(CZ_GENERATED_DATA ${CMAKE_BINARY_DIR}/data/base CACHE INTERNAL "")
cz_pack_game(${CMAKE_BINARY_DIR}/corvale-zintra.sfx PROGRAM $<TARGET_FILE:corvale-zintra>
             SETTINGS ${CMAKE_SOURCE_DIR}/data/settings.ini
             DATA ${CMAKE_SOURCE_DIR}/data/base ${CZ_GENERATED_DATA}
             DEPENDS corvale-zintra ${CZ_GENERATED_DATA_TARGETS})

# Every resource becomes bytes inside the launcher's file.
set(resources
  Package ${CMAKE_BINARY_DIR}/corvale-zintra.sfx
  PackageFiles ${CMAKE_BINARY_DIR}/corvale-zintra.sfx.files
  UiTexts ${CMAKE_SOURCE_DIR}/launcher/resources/ui_texts.txt
  Configuration ${CMAKE_SOURCE_DIR}/launcher/resources/def_settings.txt
  PreviewPicture ${art_out}/preview.png
  DialogPicture ${art_out}/dialog.png
  AboutPicture ${art_out}/about.png
  LoaderPicture ${art_out}/loader.jpg)
set(assembly "")
set(declarations "")
set(cases "")
set(resource_files "")
while(resources)
  list(POP_FRONT resources name file)
  list(APPEND resource_files ${file})
  string(APPEND assembly "asm(\".section .rodata\\n.balign 16\\n.global cz_resource_${name}_begin\\n.global cz_resource_${name}_end\\n"
                         "cz_resource_${name}_begin:\\n.incbin \\\"${file}\\\"\\ncz_resource_${name}_end:\\n.previous\");\n")
  string(APPEND declarations "extern \"C\" const char cz_resource_${name}_begin[], cz_resource_${name}_end[];\n")
  string(APPEND cases "    case LauncherResource::${name}:\n        return std::string(cz_resource_${name}_begin, cz_resource_${name}_end);\n")
endwhile()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/LauncherResources.cpp @ONLY CONTENT
"// Made by the build: the launcher's resources, placed in its file by the assembler.
#include \"launcher/Resources.h\"

@assembly@
@declarations@
namespace launcher {

std::string GetResource(LauncherResource resource)
{
    switch (resource) {
@cases@    }
    return {};
}

} // namespace launcher
")
set_source_files_properties(${CMAKE_BINARY_DIR}/LauncherResources.cpp PROPERTIES OBJECT_DEPENDS "${resource_files}")
add_custom_target(cz_launcher_resources DEPENDS ${CMAKE_BINARY_DIR}/corvale-zintra.sfx)
add_dependencies(cz_launcher_resources cz_launcher_art)

add_executable(corvale-zintra-screensaver ${CMAKE_SOURCE_DIR}/launcher/Main.cpp ${CMAKE_BINARY_DIR}/LauncherResources.cpp)
target_compile_options(corvale-zintra-screensaver PRIVATE ${CZ_WARNINGS})
target_link_libraries(corvale-zintra-screensaver PRIVATE cz_launcher)
add_dependencies(corvale-zintra-screensaver cz_launcher_resources)
