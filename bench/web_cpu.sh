#!/usr/bin/env bash
# What the page costs the machine beside the native program: the page
# (build/web/dist/web, served on 127.0.0.1) in headless Chromium with its
# canvas at the screen's size, and zelvato --root on a private Xvfb of that
# size, one after the other in alternating rounds. The page's cost is the CPU
# of Chromium's renderer and GPU processes (bench/web_page_cpu.py; the
# browser's other processes are shown apart); the native program's is its own CPU plus the X server's above
# its idle level (as in x11_cpu.sh). From /proc/PID/stat, over a measured
# stretch after a warm-up; the medians of the rounds and their ratio. A third
# page runs in the same rounds: bench/web_floor.html, a canvas of the same
# size into which one small rectangle is put ten times a second and nothing is
# computed, the floor of any page that draws as often as the scene does.
#
#   bench/web_cpu.sh [ZELVATO [DIST]]
#       defaults: build/linux/screensaver/linux/zelvato, build/web/dist/web
#   environment: SIZE (1920x1080), MEASURE (60 s), WARMUP (10 s), ROUNDS (3)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
zelvato=$(realpath "${1:-build/linux/screensaver/linux/zelvato}")
dist=$(realpath "${2:-build/web/dist/web}")
size=${SIZE:-1920x1080}
seconds=${MEASURE:-60}
warmup=${WARMUP:-10}
rounds=${ROUNDS:-3}

source scripts/lib/deps.sh
zelvato_require xvfb chromium chromium-driver python3-selenium
[[ -x $zelvato ]] || { echo "no zelvato at $zelvato: build it first (cmake --build --preset linux)" >&2; exit 1; }
[[ -f $dist/zelvato.wasm ]] || { echo "no page in $dist: build it first (scripts/run --web)" >&2; exit 1; }

hz=$(getconf CLK_TCK)
work=$(mktemp -d)
percent() { awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.3f", t / (hz * s) * 100 }'; }

pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# serve DIR NAME: a static server of DIR for every round; sets port_NAME.
serve() {
    python3 -m http.server --bind 127.0.0.1 0 --directory "$1" >"$work/$2.out" 2>/dev/null &
    pids+=($!)
    until grep -q 'port [0-9]' "$work/$2.out" 2>/dev/null; do sleep 0.1; done
    eval "port_$2=$(grep -o 'port [0-9]*' "$work/$2.out" | head -n 1 | cut -d' ' -f2)"
}
mkdir -p "$work/floor"
cp bench/web_floor.html "$work/floor/index.html"
serve "$dist" page
serve "$work/floor" floor

# One round of the page: prints "renderer+gpu others canvas" (%CPU, %CPU, WxH).
# measure_page PORT
measure_page() {
    /usr/bin/python3 bench/web_page_cpu.py "http://127.0.0.1:$1/index.html" "$size" "$warmup" "$seconds" \
        "$work/profile-$RANDOM"
}

# One round of zelvato --root on Xvfb: prints "client server" in %CPU.
measure_native() {
    local fifo display xvfb
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" 2>/dev/null &
    xvfb=$!
    read -r display <"$fifo"
    rm -f "$fifo"
    local s0 s1
    s0=$(bench/proc_cpu.py ticks "$xvfb"); sleep "$warmup"; s1=$(bench/proc_cpu.py ticks "$xvfb")
    local idle=$((s1 - s0))   # over `warmup` seconds
    DISPLAY=:$display "$zelvato" --root >/dev/null 2>&1 &
    local pid=$!
    sleep "$warmup"
    local c0 c1
    read -r c0 s0 < <(bench/proc_cpu.py ticks "$pid" "$xvfb")
    sleep "$seconds"
    read -r c1 s1 < <(bench/proc_cpu.py ticks "$pid" "$xvfb")
    kill "$pid" "$xvfb" 2>/dev/null || true
    wait "$pid" "$xvfb" 2>/dev/null || true
    awk -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v idle="$idle" -v w="$warmup" -v hz="$hz" -v t="$seconds" \
        'BEGIN { server = (s - idle * t / w) / (hz * t) * 100; if (server < 0) server = 0;
                 printf "%.3f %.3f\n", c / (hz * t) * 100, server }'
}

for ((r = 1; r <= rounds; r++)); do
    measure_native >>"$work/native"
    measure_page "$port_page" >>"$work/page"
    measure_page "$port_floor" >>"$work/floor.cpu"
    echo "round $r: native $(tail -n 1 "$work/native"), page $(tail -n 1 "$work/page"), floor $(tail -n 1 "$work/floor.cpu")" >&2
done

native=$(awk '{print $1 + $2}' "$work/native" | bench/proc_cpu.py median)
page=$(awk '{print $1}' "$work/page" | bench/proc_cpu.py median)
page_others=$(awk '{print $2}' "$work/page" | bench/proc_cpu.py median)
canvas=$(awk '{print $3}' "$work/page" | sort -u | tr '\n' ' ')
floor=$(awk '{print $1}' "$work/floor.cpu" | bench/proc_cpu.py median)
printf '%-10s %-34s %10s\n' screen program "%CPU"
printf '%-10s %-34s %10s\n' "$size" "zelvato --root + Xvfb above idle" "$native"
printf '%-10s %-34s %10s   (canvas %s)\n' "$size" "page: renderer + GPU processes" "$page" "$canvas"
printf '%-10s %-34s %10s\n' "$size" "page: Chromium's other processes" "$page_others"
printf '%-10s %-34s %10s\n' "$size" "floor page: renderer + GPU" "$floor"
awk -v n="$native" -v p="$page" -v f="$floor" 'BEGIN { if (n > 0) printf "page / native = %.1f\n", p / n
                                                       if (f > 0) printf "page / floor page = %.2f\n", p / f }'
