#!/usr/bin/env bash
# Peak memory of Zelvato.scr under Wine: the full-screen scene on a private
# Xvfb of each size for 70 s (start-up, then one change of pictures at 60 s),
# read as the peak resident size (VmHWM) of the program's own process.
#
#   bench/wine_memory.sh [BUILD_DIR] [WxH ...]   default: build/windows 1920x1080 3840x2160
#
# Needs the Windows build (its distribution folder BUILD_DIR/dist/windows).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build/windows}
shift || true
sizes=("$@")
((${#sizes[@]} > 0)) || sizes=(1920x1080 3840x2160)
seconds=${ZELVATO_BENCH_SECONDS:-70}

# shellcheck source=../scripts/lib/wine-env.sh
source scripts/lib/wine-env.sh "$build"
export WINEPREFIX=$zelvato_wine_build_dir/bench-wineprefix
zelvato_wine_init "$WINEPREFIX"
trap 'wineserver -k >/dev/null 2>&1 || true; zelvato_xvfb_stop' EXIT

printf '%-10s %10s %10s\n' screen "peak MB" "end MB"
for size in "${sizes[@]}"; do
    zelvato_xvfb_start "${size}x24" >/dev/null
    wine "$build/dist/windows/Zelvato.scr" /s &
    pid=$!
    sleep "$seconds"
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    now=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    xdotool key a
    wait "$pid" || true
    zelvato_xvfb_stop
    printf '%-10s %10.1f %10.1f\n' "$size" "$(echo "$peak / 1024" | bc -l)" "$(echo "$now / 1024" | bc -l)"
done
