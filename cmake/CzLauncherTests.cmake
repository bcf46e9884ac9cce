# The launcher's tests.
cz_test(test_launcher tests/launcher LIBS cz_launcher ENV ${CZ_NO_DEVICES_ENV})
