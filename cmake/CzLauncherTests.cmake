# The launcher's tests.
cz_test(test_launcher tests/launcher LIBS cz_launcher ENV ${CZ_NO_DEVICES_ENV})
if(TARGET test_launcher)
  target_compile_definitions(test_launcher PRIVATE CZ_LAUNCHER_RESOURCES="${CMAKE_SOURCE_DIR}/launcher/resources")
endif()
