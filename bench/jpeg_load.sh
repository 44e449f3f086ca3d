#!/bin/sh
# Peak memory and time of one load of each benchmark photograph into each box,
# every load in a process of its own. Prints the table of bench/README.md.
#   bench/jpeg_load.sh [BUILD_DIR]    (default build/bench; needs zelvato_jpeg_load_peak built there)
set -eu
build=${1:-build/bench}
driver=$build/bench/zelvato_jpeg_load_peak
[ -x "$driver" ] || { echo "missing $driver: build the target zelvato_jpeg_load_peak first" >&2; exit 1; }

"$driver" photos >/dev/null  # written once, reused afterwards
# The process before it loads anything, as a reference.
idle=$("$driver" load /nonexistent.jpg 0 0 | sed 's/.*hwm_kib=//')

printf '| photograph | file | box | decoded | load (ms) | peak RSS (MiB) |\n'
printf '|---|---|---|---|---|---|\n'
"$driver" photos | while read -r file; do
    name=$(basename "$file" .jpg | sed 's/^photo-//')
    size=$(awk "BEGIN { printf \"%.1f\", $(stat -c %s "$file") / 1000000 }")
    for box in "0 0" "1920 1080" "3840 2160"; do
        set -- $box
        line=$("$driver" load "$file" "$1" "$2")
        result=$(echo "$line" | sed 's/ ms=.*//; s/^decoded=//; s/^error=//')
        ms=$(echo "$line" | sed 's/.* ms=\([^ ]*\).*/\1/')
        kib=$(echo "$line" | sed 's/.*hwm_kib=//')
        label=$([ "$1" = 0 ] && echo "none (full size)" || echo "$1 x $2")
        printf '| %s | %s MB | %s | %s | %s | %s |\n' "$name" "$size" "$label" "$result" "$ms" \
            "$(awk "BEGIN { printf \"%.0f\", $kib / 1024 }")"
    done
done
printf '\nThe process before any load: %s MiB.\n' "$(awk "BEGIN { printf \"%.1f\", $idle / 1024 }")"
