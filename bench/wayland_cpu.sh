#!/usr/bin/env bash
# What the Linux program costs under a Wayland compositor, natively and as an
# X11 client of XWayland, side by side with XScreenSaver's pacman under
# XWayland: all three full screen on one headless sway (pixman renderer,
# 1920x1080, XWayland running throughout), run as the tests' unprivileged
# user (sway refuses root). The cost of a run is the program's CPU plus the
# CPU of sway and of XWayland above their idle levels (from /proc/PID/stat),
# over a measured stretch after a warm-up; three alternating rounds, their
# medians, and the program's peak resident memory (VmHWM).
#
#   bench/wayland_cpu.sh [ZELVATO]
#       default: build/linux/screensaver/linux/zelvato
#   environment: SIZE (1920x1080), MEASURE (60 s), WARMUP (10 s), ROUNDS (3)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
zelvato=$(realpath "${1:-build/linux/screensaver/linux/zelvato}")
size=${SIZE:-1920x1080}
seconds=${MEASURE:-60}
warmup=${WARMUP:-10}
rounds=${ROUNDS:-3}
pacman=/usr/libexec/xscreensaver/pacman

source scripts/lib/deps.sh
zelvato_require sway xwayland grim xscreensaver-data-extra
[[ -x $zelvato ]] || { echo "no zelvato at $zelvato: build it first (cmake --build --preset linux)" >&2; exit 1; }

# shellcheck source=wayland_user.sh
source bench/wayland_user.sh
cat >"$scratch/config" <<EOF
output HEADLESS-1 mode $size position 0 0
xwayland force
default_border none
for_window [title=".*"] floating enable, move position 0 0
EOF

hz=$(getconf CLK_TCK)

session=(env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 HOME="$scratch" XDG_RUNTIME_DIR="$runtime")
sway_pid=""
stop_sway() {
    if [[ -n $sway_pid ]]; then
        kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap stop_sway EXIT

"${as_user[@]}" "${session[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway --config "$scratch/config" >"$scratch/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 100); do
    compgen -G "$runtime/wayland-[0-9]" >/dev/null && break
    sleep 0.1
done
wayland=$(basename "$(compgen -G "$runtime/wayland-[0-9]" | head -n 1)")
# XWayland is started by a process of wlroots that ends at once: it is the
# XWayland whose environment holds this session's runtime folder.
xwayland_pid="" display=""
for _ in $(seq 100); do
    for pid in $(pgrep -x Xwayland || true); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$runtime"; then
            xwayland_pid=$pid
            display=$(tr '\0' '\n' <"/proc/$pid/cmdline" | sed -n 2p)
        fi
    done
    [[ -n $xwayland_pid ]] && break
    sleep 0.1
done
[[ -n $wayland && -n $xwayland_pid ]] || { echo "sway or its XWayland did not start: $(tail -n 5 "$scratch/sway.log")" >&2; exit 1; }
client=("${as_user[@]}" "${session[@]}" WAYLAND_DISPLAY="$wayland" DISPLAY="$display")

# measure PROGRAM ARGS...: prints "client compositor peak_MB" for one run.
measure() {
    "${client[@]}" "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$warmup"
    local c0 s0 x0 c1 s1 x1
    read -r c0 s0 x0 < <(bench/proc_cpu.py ticks "$pid" "$sway_pid" "$xwayland_pid")
    sleep "$seconds"
    read -r c1 s1 x1 < <(bench/proc_cpu.py ticks "$pid" "$sway_pid" "$xwayland_pid")
    local peak
    peak=$(bench/proc_cpu.py peak-kb "$pid")
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    sleep 1
    awk -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v x=$((x1 - x0)) -v idle_s="$idle_sway" -v idle_x="$idle_xwayland" \
        -v hz="$hz" -v t="$seconds" -v p="$peak" \
        'BEGIN { server = s / (hz * t) * 100 - idle_s; if (server < 0) server = 0;
                 xw = x / (hz * t) * 100 - idle_x; if (xw < 0) xw = 0;
                 printf "%.3f %.3f %.3f %.1f\n", c / (hz * t) * 100, server, xw, p / 1024 }'
}

# Idle, once both have settled after their start.
sleep 3
read -r s0 x0 < <(bench/proc_cpu.py ticks "$sway_pid" "$xwayland_pid"); sleep "$warmup"
read -r s1 x1 < <(bench/proc_cpu.py ticks "$sway_pid" "$xwayland_pid")
idle_sway=$(awk -v s=$((s1 - s0)) -v hz="$hz" -v t="$warmup" 'BEGIN { printf "%.3f", s / (hz * t) * 100 }')
idle_xwayland=$(awk -v s=$((x1 - x0)) -v hz="$hz" -v t="$warmup" 'BEGIN { printf "%.3f", s / (hz * t) * 100 }')
echo "sway $(sway --version | awk '{print $3}'), $size, idle: sway $idle_sway %CPU, XWayland $idle_xwayland %CPU"

names=(native xwayland pacman)
for name in "${names[@]}"; do : >"$scratch/$name"; done
for ((r = 1; r <= rounds; r++)); do
    measure "$zelvato" --fullscreen --wayland --seed "$r" >>"$scratch/native"
    measure "$zelvato" --fullscreen --x11 --seed "$r" >>"$scratch/xwayland"
    measure "$pacman" -geometry "$size+0+0" >>"$scratch/pacman"
done

printf '%-28s %12s %12s %12s %10s %10s\n' program "client %CPU" "sway %CPU" "XWayland %CPU" "sum %CPU" "peak MB"
for name in "${names[@]}"; do
    file=$scratch/$name
    case $name in
        native) label="zelvato native" ;;
        xwayland) label="zelvato X11 under XWayland" ;;
        pacman) label="pacman under XWayland" ;;
    esac
    sum=$(awk '{print $1 + $2 + $3}' "$file" | bench/proc_cpu.py median)
    printf '%-28s %12s %12s %12s %10s %10s\n' "$label" "$(awk '{print $1}' "$file" | bench/proc_cpu.py median)" \
        "$(awk '{print $2}' "$file" | bench/proc_cpu.py median)" "$(awk '{print $3}' "$file" | bench/proc_cpu.py median)" "$sum" \
        "$(awk '{print $4}' "$file" | bench/proc_cpu.py median)"
    echo "  rounds (sum %CPU): $(awk '{printf "%.3f ", $1 + $2 + $3}' "$file")"
    eval "sum_$name=$sum"
done
awk -v n="$sum_native" -v x="$sum_xwayland" -v p="$sum_pacman" \
    'BEGIN { if (n > 0) printf "pacman / native = %.1f, XWayland route / native = %.2f\n", p / n, x / n
             if (x > 0) printf "pacman / XWayland route = %.1f\n", p / x }'
