#!/usr/bin/env bash
# scripts/run --windows: builds the Windows programs and runs Zelvato.scr /s
# under Wine. On a desktop it runs on that display until a key or the mouse
# ends it; without a display it runs on a private Xvfb for a few seconds and
# leaves a screenshot in out/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source scripts/lib/deps.sh
source scripts/lib/build.sh
zelvato_require "${zelvato_native_packages[@]}" "${zelvato_windows_packages[@]}"

mkdir -p out
zelvato_build windows
source scripts/lib/wine-env.sh build/windows
zelvato_wine_init

if [[ -n ${DISPLAY:-} ]]; then
    echo "Running build/windows/dist/windows/Zelvato.scr /s under Wine: press a key or move the mouse to end it."
    exec wine build/windows/dist/windows/Zelvato.scr /s
fi

zelvato_xvfb_start 1920x1080x24
wine build/windows/dist/windows/Zelvato.scr /s &
saver=$!
sleep 8
import -window root out/zelvato-windows.png
xdotool key space || true
wait "$saver" || true
zelvato_xvfb_stop
echo "No display here: ran Zelvato.scr /s on a private 1920x1080 X server; screenshot: $(pwd)/out/zelvato-windows.png"
