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
