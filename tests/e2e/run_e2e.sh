#!/usr/bin/env bash
# Runs one end-to-end case of Zelvato.scr under Wine on a private Xvfb.
#
#   run_e2e.sh CASE WINDOWS_BUILD_DIR DIST_DIR PROBE_EXE
#
# The cases share a Wine prefix of their own (WINDOWS_BUILD_DIR/e2e-wineprefix,
# made once), separate from the unit tests' prefix so that windowless test
# programs and these windowed runs never meet in one Wine server. Each case
# starts its own Xvfb (two_monitors: an X.Org server showing two monitors)
# and stops it, and ends every Wine process of that prefix (all of them
# started here) before it returns.
set -euo pipefail

if (($# != 4)); then
    echo "usage: $0 CASE WINDOWS_BUILD_DIR DIST_DIR PROBE_EXE" >&2
    exit 2
fi
case_name=$1 build_dir=$2 dist_dir=$3 probe=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

# shellcheck source=../../scripts/lib/wine-env.sh
source "$source_dir/scripts/lib/wine-env.sh" "$build_dir"
export WINEPREFIX=$zelvato_wine_build_dir/e2e-wineprefix
zelvato_wine_init "$WINEPREFIX"

# One case at a time on this prefix, also across separate ctest runs.
exec 8>"$WINEPREFIX.e2e.lock"
flock -w 600 8

# The X servers here run no window manager, and Wine waits up to two seconds
# for one to withdraw every full-screen window it takes down. Unmanaged
# windows go at once, as they do on Windows, so a case can tell how fast the
# program ends.
if [[ ! -f $WINEPREFIX/.zelvato-unmanaged ]]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.zelvato-unmanaged"
fi

# Unix file names are UTF-8 for Wine too, so that folders named in Japanese
# map to the same names on the Windows side.
export LC_ALL=C.UTF-8

work=$zelvato_wine_build_dir/e2e-work/$case_name
rm -rf "$work"
mkdir -p "$work"

cleanup() {
    local rc=$?
    # Every process of this prefix was started by this case.
    timeout 20 wineserver -k >/dev/null 2>&1 || true
    zelvato_xvfb_stop
    exit "$rc"
}
trap cleanup EXIT

case $case_name in
    program_file) ;;
    # Sizes as SECOND_MONITOR in e2e_cases.py has them.
    two_monitors) zelvato_x_two_monitors_start 1920x1080 1280x1024 ;;
    *) zelvato_xvfb_start 1920x1080x24 ;;
esac
/usr/bin/python3 "$here/e2e_cases.py" "$case_name" --dist "$dist_dir" --probe "$probe" --work "$work" \
    --source "$source_dir"
