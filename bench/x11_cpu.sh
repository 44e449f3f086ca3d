#!/usr/bin/env bash
# What the Linux program costs the machine, side by side with a stock
# XScreenSaver hack, pacman: each draws on the root window of a private Xvfb,
# and the cost is the CPU of the program plus the X server's CPU above its
# idle level (from /proc/PID/stat), over a measured stretch after a warm-up.
# Three alternating rounds per screen size; the medians and their ratio are
# printed, with each program's peak memory. A third program, the waking loop
# (bench/waking_loop.cpp: wakes ten times a second, sends one request, draws
# nothing), runs in the same rounds and shows the floor of any program that
# wakes as often as the scene's elevator timer.
#
#   bench/x11_cpu.sh [ZELVATO [WAKING_LOOP]]
#       defaults: build/linux/screensaver/linux/zelvato, build/bench/bench/zelvato_waking_loop
#   environment: SIZES ("1920x1080 3840x2160"), MEASURE (60 s), WARMUP (10 s), ROUNDS (3)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
zelvato=$(realpath "${1:-build/linux/screensaver/linux/zelvato}")
waking_loop=$(realpath "${2:-build/bench/bench/zelvato_waking_loop}")
sizes=(${SIZES:-1920x1080 3840x2160})
seconds=${MEASURE:-60}
warmup=${WARMUP:-10}
rounds=${ROUNDS:-3}
pacman=/usr/libexec/xscreensaver/pacman

source scripts/lib/deps.sh
zelvato_require xvfb xscreensaver-data-extra
[[ -x $zelvato ]] || { echo "no zelvato at $zelvato: build it first (cmake --build --preset linux)" >&2; exit 1; }
[[ -x $waking_loop ]] || { echo "no waking loop at $waking_loop: build it first (see bench/README.md)" >&2; exit 1; }

hz=$(getconf CLK_TCK)

xvfb_pid=""
stop_server() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
}
trap stop_server EXIT

start_server() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$fifo" 2>/dev/null &
    xvfb_pid=$!
    read -r display <"$fifo"
    rm -f "$fifo"
    export DISPLAY=:$display
}

# measure PROGRAM ARGS...: prints "client server peak_MB" for one run.
measure() {
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$warmup"
    local c0 s0 c1 s1
    read -r c0 s0 < <(bench/proc_cpu.py ticks "$pid" "$xvfb_pid")
    sleep "$seconds"
    read -r c1 s1 < <(bench/proc_cpu.py ticks "$pid" "$xvfb_pid")
    local peak
    peak=$(bench/proc_cpu.py peak-kb "$pid")
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    sleep 1
    awk -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v idle="$idle" -v hz="$hz" -v t="$seconds" -v p="$peak" \
        'BEGIN { server = s / (hz * t) * 100 - idle; if (server < 0) server = 0;
                 printf "%.3f %.3f %.1f\n", c / (hz * t) * 100, server, p / 1024 }'
}

printf '%-10s %-8s %12s %12s %12s %10s\n' screen program "client %CPU" "server %CPU" "sum %CPU" "peak MB"
for size in "${sizes[@]}"; do
    start_server "$size"
    s0=$(bench/proc_cpu.py ticks "$xvfb_pid"); sleep "$warmup"; s1=$(bench/proc_cpu.py ticks "$xvfb_pid")
    idle=$(awk -v s=$((s1 - s0)) -v hz="$hz" -v t="$warmup" 'BEGIN { printf "%.3f", s / (hz * t) * 100 }')
    : >/tmp/zelvato-bench-z.$$ ; : >/tmp/zelvato-bench-p.$$ ; : >/tmp/zelvato-bench-w.$$
    for ((r = 1; r <= rounds; r++)); do
        measure "$zelvato" --root --seed "$r" >>/tmp/zelvato-bench-z.$$
        measure "$pacman" -root >>/tmp/zelvato-bench-p.$$
        measure "$waking_loop" >>/tmp/zelvato-bench-w.$$
    done
    for which in z p w; do
        file=/tmp/zelvato-bench-$which.$$
        case $which in z) name=zelvato ;; p) name=pacman ;; w) name=waking ;; esac
        client=$(awk '{print $1}' "$file" | bench/proc_cpu.py median)
        server=$(awk '{print $2}' "$file" | bench/proc_cpu.py median)
        sum=$(awk '{print $1 + $2}' "$file" | bench/proc_cpu.py median)
        peak=$(awk '{print $3}' "$file" | bench/proc_cpu.py median)
        printf '%-10s %-8s %12s %12s %12s %10s\n' "$size" "$name" "$client" "$server" "$sum" "$peak"
        eval "sum_$which=$sum"
    done
    awk -v z="$sum_z" -v p="$sum_p" -v w="$sum_w" -v size="$size" \
        'BEGIN { if (z > 0) printf "%-10s pacman / zelvato = %.1f\n", size, p / z; else printf "%-10s zelvato used no measurable CPU\n", size
                 if (w > 0) printf "%-10s pacman / waking loop = %.1f\n", size, p / w }'
    rm -f /tmp/zelvato-bench-z.$$ /tmp/zelvato-bench-p.$$ /tmp/zelvato-bench-w.$$
    stop_server
done
