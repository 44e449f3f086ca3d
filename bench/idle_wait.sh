#!/usr/bin/env bash
# What zelvato --idle costs while it waits, side by side with swayidle
# waiting on the same headless sway (pixman renderer, 1920x1080, run as the
# tests' unprivileged user: sway refuses root): wake-ups (voluntary context
# switches, from /proc/PID/status) over a measured stretch, and resident
# memory (VmRSS). Then zelvato's memory again after a scene has come and
# gone: the scene shows after IDLE_SHORT seconds, a key (wtype) ends it, and
# its resident memory is read while it waits for the next.
#
#   bench/idle_wait.sh [ZELVATO]
#       default: build/linux/screensaver/linux/zelvato
#   environment: MEASURE (60 s), IDLE_SHORT (4 s)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
zelvato=$(realpath "${1:-build/linux/screensaver/linux/zelvato}")
seconds=${MEASURE:-60}
short=${IDLE_SHORT:-4}

source scripts/lib/deps.sh
zelvato_require sway swayidle wtype
[[ -x $zelvato ]] || { echo "no zelvato at $zelvato: build it first (cmake --build --preset linux)" >&2; exit 1; }

# shellcheck source=wayland_user.sh
source bench/wayland_user.sh
printf 'output HEADLESS-1 mode 1920x1080 position 0 0\nxwayland disable\n' >"$scratch/config"

session=(env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 HOME="$scratch" XDG_RUNTIME_DIR="$runtime")
pids=()
stop_all() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap stop_all EXIT

"${as_user[@]}" "${session[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway --config "$scratch/config" >"$scratch/sway.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    compgen -G "$runtime/wayland-[0-9]" >/dev/null && break
    sleep 0.1
done
wayland=$(basename "$(compgen -G "$runtime/wayland-[0-9]" | head -n 1)")
client=("${as_user[@]}" "${session[@]}" WAYLAND_DISPLAY="$wayland")

switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

# Both wait for an idle time longer than the stretch: neither fires.
"${client[@]}" swayidle timeout 3600 true >/dev/null 2>&1 &
swayidle=$!
pids+=("$swayidle")
"${client[@]}" "$zelvato" --idle 3600 >"$scratch/zelvato.log" 2>&1 &
zelvato_pid=$!
pids+=("$zelvato_pid")
sleep 3
s0=$(switches "$swayidle") z0=$(switches "$zelvato_pid")
sleep "$seconds"
s1=$(switches "$swayidle") z1=$(switches "$zelvato_pid")
echo "sway $(sway --version 2>/dev/null | awk '{print $3}'), swayidle $(dpkg-query -W -f '${Version}' swayidle), ${seconds} s of waiting"
printf '%-34s %14s %12s\n' program "wake-ups/min" "VmRSS MB"
printf '%-34s %14s %12s\n' "swayidle timeout 3600" "$(((s1 - s0) * 60 / seconds))" \
    "$(awk -v k="$(rss_kb "$swayidle")" 'BEGIN { printf "%.1f", k / 1024 }')"
printf '%-34s %14s %12s\n' "zelvato --idle 3600" "$(((z1 - z0) * 60 / seconds))" \
    "$(awk -v k="$(rss_kb "$zelvato_pid")" 'BEGIN { printf "%.1f", k / 1024 }')"
kill "$zelvato_pid"
wait "$zelvato_pid" 2>/dev/null || true

# A scene comes and goes.
"${client[@]}" "$zelvato" --idle "$short" --verbose >"$scratch/zelvato.log" 2>&1 &
zelvato_pid=$!
pids+=("$zelvato_pid")
# await LINE TENTHS: until zelvato's --verbose LINE, for TENTHS tenths of a second at most.
await() {
    for _ in $(seq "$2"); do
        grep -q "$1" "$scratch/zelvato.log" && return
        sleep 0.1
    done
}
await "showing the scene" 200
sleep 2
showing_kb=$(rss_kb "$zelvato_pid")
"${client[@]}" wtype a
await "the scene ended" 50
sleep 1
waiting_kb=$(rss_kb "$zelvato_pid")
awk -v s="$showing_kb" -v w="$waiting_kb" \
    'BEGIN { printf "zelvato --idle: VmRSS %.1f MB while the scene shows, %.1f MB waiting again after it\n", s / 1024, w / 1024 }'
