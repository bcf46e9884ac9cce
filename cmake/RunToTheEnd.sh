#!/bin/sh
# Runs a test program and fails when it ended before its last test. A test
# that ends the process itself (an exit meant for a death test's child that
# reached the parent) would otherwise end the run early with code 0, and every
# test after it would pass unrun. The test framework makes the file named by
# TEST_PREMATURE_EXIT_FILE when it starts and removes it when it has run all
# its tests.
marker=$(mktemp "${TMPDIR:-/tmp}/cz-test-end.XXXXXX") || exit 1
TEST_PREMATURE_EXIT_FILE=$marker
export TEST_PREMATURE_EXIT_FILE
"$@"
status=$?
if [ "$status" -eq 0 ] && [ -e "$marker" ]; then
    echo "$1 ended before it had run all its tests"
    status=1
fi
rm -f "$marker"
exit "$status"
