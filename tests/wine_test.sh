#!/usr/bin/env bash
# Runs one Windows test program under Wine for ctest, its output passed on
# through a file of its own rather than ctest's pipe.
#
#   wine_test.sh PROGRAM [ARGS...]
#
# The first program Wine runs on a prefix starts the prefix's service
# processes (services.exe, winedevice.exe, plugplay.exe, ...), which inherit
# its output, and the server keeps what its programs hand it. With the
# prefix's server persistent for the whole run (wine_server.sh) they live as
# long as the run: had they inherited ctest's pipe, ctest would wait for that
# pipe to close until the test's timeout.
out=$(mktemp "${TMPDIR:-/tmp}/zelvato-wine-test.XXXXXX") || exit 1
trap 'rm -f "$out"' EXIT
wine "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
exit "$rc"
