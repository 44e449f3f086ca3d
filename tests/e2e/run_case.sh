#!/usr/bin/env bash
# Runs one end-to-end case of a harness with what every case needs around it:
# a work folder of its own made afresh, UTF-8 texts and file names, none of
# the settings of the caller's session that the programs read, the X server
# the case asks for (`HARNESS --server CASE`: an Xvfb, X.Org showing two
# monitors, or none) on a display number the server picks itself, and for the
# Windows programs a Wine prefix made once and held by one case at a time.
# Everything the case started is stopped before this returns.
#
#   run_case.sh HARNESS CASE WORK_ROOT [--wine WINDOWS_BUILD_DIR PREFIX] [-- HARNESS_OPTIONS...]
#
# The case runs in WORK_ROOT/CASE; HARNESS_OPTIONS are the harness's own
# (e2e_common.py's main).
set -euo pipefail

if (($# < 3)); then
    echo "usage: $0 HARNESS CASE WORK_ROOT [--wine WINDOWS_BUILD_DIR PREFIX] [-- HARNESS_OPTIONS...]" >&2
    exit 2
fi
harness=$1 case_name=$2 work=$3/$2
shift 3
wine_build="" wine_prefix=""
if [[ ${1:-} == --wine ]]; then
    wine_build=$2 wine_prefix=$3
    shift 3
fi
[[ ${1:-} == -- ]] && shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

# shellcheck source=../../scripts/lib/x-server.sh
source "$source_dir/scripts/lib/x-server.sh"

# Texts and file names are UTF-8 (the programs' messages and some of the
# cases' folders are Japanese), for Wine too.
export LC_ALL=C.UTF-8
unset XSCREENSAVER_WINDOW ZELVATO_NO_SHM

server_words=$(/usr/bin/python3 "$harness" "$case_name" --server)
read -r -a server <<<"$server_words"

if [[ -n $wine_build ]]; then
    # shellcheck source=../../scripts/lib/wine-env.sh
    source "$source_dir/scripts/lib/wine-env.sh" "$wine_build"
    export WINEPREFIX=$wine_prefix
    zelvato_wine_init "$WINEPREFIX"
    # One case at a time on a prefix, also across separate ctest runs: its
    # server and desktop process serve one display at a time.
    exec 8>"$WINEPREFIX.case.lock"
    flock -w 600 8
fi

rm -rf "$work"
mkdir -p "$work"

cleanup() {
    local rc=$?
    if [[ -n $wine_build ]]; then
        # Every process of the prefix was started by this case. Wine's
        # desktop process holds the display until its server has ended.
        timeout 20 wineserver -k >/dev/null 2>&1 || true
        timeout 20 wineserver -w >/dev/null 2>&1 || true
    fi
    zelvato_x_server_stop
    exit "$rc"
}
trap cleanup EXIT

case ${server[0]} in
    none) ;;
    xvfb) zelvato_x_server_start "$work/xvfb.log" Xvfb -screen 0 "${server[1]}" -nolisten tcp -noreset ;;
    two-monitors) zelvato_x_dummy_two_monitors_start "$work" "${server[1]}" "${server[2]}" ;;
    *)
        echo "run_case: $harness asks for an X server unknown here: ${server[*]}" >&2
        exit 2
        ;;
esac
/usr/bin/python3 "$harness" "$case_name" --work "$work" --source "$source_dir" "$@"
