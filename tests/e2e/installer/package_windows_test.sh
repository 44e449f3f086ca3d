#!/usr/bin/env bash
# scripts/lib/package-windows.sh: the zip holds the distribution folder under
# one top folder, byte for byte, the same folder gives the same zip, and an
# incomplete folder is refused without leaving a zip behind.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
package=$repo/scripts/lib/package-windows.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

pictures=(tenbo0.jpg tenbo1.jpg tenbo2.jpg tenbo3.jpg tenbo4.jpg tenbo5.jpg Hito0.bmp Hito1.bmp Hito2.bmp Hito3.bmp Hito4.bmp)
data_files=("${pictures[@]/#/ZelvatoData/}")
make_dist() {
    rm -rf "$1"
    mkdir -p "$1/ZelvatoData"
    printf 'MZ installer' >"$1/ZelvatoSetUp.exe"
    printf 'MZ saver' >"$1/Zelvato.scr"
    printf 'readme\r\n' >"$1/ReadMe.txt"
    local p
    for p in "${pictures[@]}"; do printf '%s' "$p" >"$1/ZelvatoData/$p"; done
}

# The entries of a zip, one per line, and each file's content digest.
listing() {
    python3 - "$1" <<'PY'
import hashlib, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        print(i.filename, "" if i.is_dir() else hashlib.sha256(z.read(i)).hexdigest()[:16])
PY
}
digest() { sha256sum "$1" | cut -c1-16; }

export SOURCE_DATE_EPOCH=1700000000
make_dist "$tmp/dist"
if bash "$package" "$tmp/dist" "$tmp/out/Zelvato-9.9.9-windows.zip" Zelvato-9.9.9 "${data_files[@]}" >/dev/null; then
    expected="Zelvato-9.9.9/ 
Zelvato-9.9.9/ReadMe.txt $(digest "$tmp/dist/ReadMe.txt")
Zelvato-9.9.9/Zelvato.scr $(digest "$tmp/dist/Zelvato.scr")
Zelvato-9.9.9/ZelvatoData/ "
    for p in Hito0.bmp Hito1.bmp Hito2.bmp Hito3.bmp Hito4.bmp tenbo0.jpg tenbo1.jpg tenbo2.jpg tenbo3.jpg tenbo4.jpg tenbo5.jpg; do
        expected+=$'\n'"Zelvato-9.9.9/ZelvatoData/$p $(digest "$tmp/dist/ZelvatoData/$p")"
    done
    expected+=$'\n'"Zelvato-9.9.9/ZelvatoSetUp.exe $(digest "$tmp/dist/ZelvatoSetUp.exe")"
    actual=$(listing "$tmp/out/Zelvato-9.9.9-windows.zip")
    [[ $actual == "$expected" ]] && pass "the zip holds the folder under one top folder" ||
        fail "zip listing:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"
    first=$(digest "$tmp/out/Zelvato-9.9.9-windows.zip")
    touch "$tmp/dist/Zelvato.scr"
    bash "$package" "$tmp/dist" "$tmp/out/Zelvato-9.9.9-windows.zip" Zelvato-9.9.9 "${data_files[@]}" >/dev/null
    [[ $(digest "$tmp/out/Zelvato-9.9.9-windows.zip") == "$first" ]] && pass "the same folder gives the same zip" ||
        fail "the zip changed with a file's time"
else
    fail "a complete distribution was refused"
fi

for missing in Zelvato.scr ReadMe.txt ZelvatoSetUp.exe ZelvatoData/Hito4.bmp ZelvatoData/tenbo0.jpg; do
    make_dist "$tmp/dist"
    rm "$tmp/dist/$missing"
    rm -f "$tmp/out/incomplete.zip"
    if message=$(bash "$package" "$tmp/dist" "$tmp/out/incomplete.zip" Zelvato "${data_files[@]}" 2>&1); then
        fail "a distribution without $missing was packed"
    elif [[ -e $tmp/out/incomplete.zip ]]; then
        fail "a zip was left behind without $missing"
    elif [[ $message != *"$missing"* ]]; then
        fail "the refusal does not name $missing: $message"
    else
        pass "refused without $missing"
    fi
done

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
