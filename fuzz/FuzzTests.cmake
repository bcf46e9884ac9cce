# One libFuzzer run per picture format, the texture pack, the model reader, the
# video headers, the sound decoder and each reader of text, after one test that builds the
# targets. Each run tries a fixed number of inputs from a fixed seed, some ten
# seconds' worth on a busy core (the text readers' a few seconds), so that a
# run is repeatable and takes as long on a slow machine as the work needs; the
# time limit only stops one that hangs. Under ctest -j the runs
# share the cores with each other and the rest of the suite.
set(CZ_FUZZ_BUILD ${CMAKE_BINARY_DIR}/fuzz)
set(CZ_FUZZ_SEED 1)
set(CZ_FUZZ_LIMIT_SECONDS 120)
# Inputs per run: the formats differ some tenfold in speed.
set(CZ_FUZZ_RUNS_png 40000)
set(CZ_FUZZ_RUNS_jpeg 12000)
set(CZ_FUZZ_RUNS_tga 40000)
set(CZ_FUZZ_RUNS_pack 10000)
set(CZ_FUZZ_RUNS_mesh 15000)
set(CZ_FUZZ_RUNS_video 100000)
set(CZ_FUZZ_RUNS_ogg 20000)
# The text readers: some sixty seconds together on a busy core.
set(CZ_FUZZ_RUNS_xml 8000)
set(CZ_FUZZ_RUNS_store 3000)
set(CZ_FUZZ_RUNS_settings 6000)
set(CZ_FUZZ_RUNS_registry 5000)
set(CZ_FUZZ_RUNS_xscreensaver 1500)

add_test(NAME FuzzTargetsBuild
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/fuzz -DBINARY_DIR=${CZ_FUZZ_BUILD}
                 -P ${CMAKE_SOURCE_DIR}/fuzz/Build.cmake)
set_tests_properties(FuzzTargetsBuild PROPERTIES FIXTURES_SETUP cz_fuzz_targets TIMEOUT 900)

# Seeds lie in the tree, or for videos and sounds in the build folder, where they are made.
foreach(format png jpeg tga pack mesh video ogg xml store settings registry xscreensaver)
  set(seeds ${CMAKE_SOURCE_DIR}/fuzz/corpus/${format})
  if(format STREQUAL "video" OR format STREQUAL "ogg")
    set(seeds ${CZ_FUZZ_BUILD}/seeds/${format})
  endif()
  add_test(NAME Fuzz.${format}
           COMMAND ${CZ_FUZZ_BUILD}/fuzz_${format} -runs=${CZ_FUZZ_RUNS_${format}} -seed=${CZ_FUZZ_SEED}
                   -max_total_time=${CZ_FUZZ_LIMIT_SECONDS} -timeout=10 -rss_limit_mb=2048
                   -print_final_stats=1 -artifact_prefix=${CZ_FUZZ_BUILD}/artifacts/${format}-
                   ${CZ_FUZZ_BUILD}/work/${format} ${seeds})
  set_tests_properties(Fuzz.${format} PROPERTIES FIXTURES_REQUIRED cz_fuzz_targets TIMEOUT 240
                       ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1")
endforeach()
# The sound decoder's library loses memory on some broken files by itself.
set_tests_properties(Fuzz.ogg PROPERTIES ENVIRONMENT
  "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/fuzz/vorbisfile.supp")
