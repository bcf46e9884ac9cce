# One libFuzzer run per picture format, the texture pack and the model reader, each bounded in
# time, after one test that builds the targets. Under ctest -j the runs
# share the cores with each other and the rest of the suite.
set(CZ_FUZZ_BUILD ${CMAKE_BINARY_DIR}/fuzz)
set(CZ_FUZZ_SECONDS 30)

add_test(NAME FuzzTargetsBuild
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/fuzz -DBINARY_DIR=${CZ_FUZZ_BUILD}
                 -P ${CMAKE_SOURCE_DIR}/fuzz/Build.cmake)
set_tests_properties(FuzzTargetsBuild PROPERTIES FIXTURES_SETUP cz_fuzz_targets TIMEOUT 900)

foreach(format png jpeg tga pack mesh)
  add_test(NAME Fuzz.${format}
           COMMAND ${CZ_FUZZ_BUILD}/fuzz_${format} -max_total_time=${CZ_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                   -print_final_stats=1 -artifact_prefix=${CZ_FUZZ_BUILD}/artifacts/${format}-
                   ${CZ_FUZZ_BUILD}/work/${format} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${format})
  set_tests_properties(Fuzz.${format} PROPERTIES FIXTURES_REQUIRED cz_fuzz_targets TIMEOUT 180
                       ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1")
endforeach()
