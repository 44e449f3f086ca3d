#!/usr/bin/env bash
# zelvato-lab's contract (docs/lab.md), which other tools rely on line by line.
#
#   check_lab.sh golden LAB GOLDEN_DIR   every golden output, produced again and diffed
#   check_lab.sh arguments LAB           every bad argument: exit 2, nothing on stdout,
#                                        one line on stderr that names it
#   check_lab.sh pictures LAB DATA_DIR   pictures that fail: one line each on stderr
#                                        naming the file, and the run goes on
#
# A golden file changes only on purpose: after a deliberate change of the
# format, write it anew with the command its row gives below.
set -uo pipefail
shopt -s extglob  # the patterns of the pictures' lines

mode=${1:-} lab=${2:-}
usage="usage: $0 golden LAB GOLDEN_DIR | arguments LAB | pictures LAB DATA_DIR"
[[ -x $lab ]] || { echo "$usage" >&2; exit 2; }
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

check_golden() {
    local dir=$1 name args actual
    # file name | arguments
    while IFS='|' read -r name args; do
        [[ -n $name ]] || continue
        # shellcheck disable=SC2086  # the arguments are words
        if ! actual=$("$lab" $args 2>&1); then
            fail "zelvato-lab $args exited with an error"
            continue
        fi
        if ! diff -u "$dir/$name" <(printf '%s\n' "$actual") >"$work/diff"; then
            fail "zelvato-lab $args differs from $name:"
            head -n 40 "$work/diff"
        fi
    done <<'TABLE'
layout-1920x1080.txt|layout --screen 1920x1080
layout-1024x768@120-after-show-seed7.txt|layout --screen 1024x768@120 --after-show --seed 7
trace-1024x768-seed7-60s.txt|trace --screen 1024x768 --seed 7 --seconds 60
TABLE
}

check_arguments() {
    local args named out err rc lines
    # arguments | text the one line on stderr must contain
    while IFS='|' read -r args named; do
        # shellcheck disable=SC2086
        "$lab" $args >"$work/out" 2>"$work/err"
        rc=$?
        lines=$(wc -l <"$work/err")
        out=$(wc -c <"$work/out")
        err=$(cat "$work/err")
        [[ $rc -eq 2 ]] || fail "'$args': exit code $rc, not 2"
        [[ $out -eq 0 ]] || fail "'$args': printed $out bytes on stdout"
        [[ $lines -eq 1 ]] || fail "'$args': $lines lines on stderr: $err"
        [[ $err == *"$named"* ]] || fail "'$args': stderr does not name '$named': $err"
    done <<'TABLE'
|missing command
frobnicate --screen 800x600|frobnicate
layout|--screen
layout --screen|--screen
layout --screen 800|800
layout --screen 0x600|0x600
layout --screen 800x16385|800x16385
layout --screen 800x600@10|800x600@10
layout --screen 800x600@96x|800x600@96x
layout --screen 800x600 --seconds 5|--seconds
layout --screen 800x600 --after-show|--seed
layout --screen 800x600 --data /tmp|--data
trace --screen 800x600 --seed 1|--seconds
trace --screen 800x600 --seconds 5|--seed
trace --screen 800x600 --seed -1 --seconds 5|-1
trace --screen 800x600 --seed 4294967296 --seconds 5|4294967296
trace --screen 800x600 --seed 1 --seconds 604801|604801
trace --screen 800x600 --seed 1 --seconds 5 --after-show|--after-show
trace --screen 800x600 --seed 1 --seconds 5 --bogus|--bogus
trace --screen 800x600 --seed 1 --seconds 5 --data|--data
render --screen 800x600 --seed 1 --seconds 1|--out
render --screen 800x600 --seed 1 --seconds 1 --out x.png --frames 3|--every
render --screen 800x600 --seed 1 --seconds 1 --out x.png --every 100|--frames
render --screen 800x600 --seed 1 --seconds 1 --out x.png --frames 0 --every 100|--frames
TABLE
}

check_pictures() {
    local source=$1 damage line data err rc
    # A copy of the data folder with some pictures damaged (zeros over their
    # start) or removed, and the one line a trace's first second must print:
    # FormShow loads one photograph and one figure. A decoder's text follows
    # its file's name; the text of a file that cannot be read names it itself.
    # damaged (or -removed) files | the line on stderr, a pattern ($data: the data folder)
    while IFS='|' read -r damage line; do
        data="$work/pictures/ZelvatoData"
        rm -rf "$work/pictures"
        mkdir -p "$work/pictures"
        cp -r "$source" "$data"
        for file in "$data"/${damage#-}; do
            if [[ $damage == -* ]]; then
                rm "$file"
            else
                printf '%064d' 0 | dd of="$file" conv=notrunc status=none
            fi
        done
        "$lab" trace --screen 1024x768 --seed 7 --seconds 1 --data "$work/pictures" >"$work/out" 2>"$work/err"
        rc=$?
        err=$(cat "$work/err")
        line=${line//'$data'/$data}
        [[ $rc -eq 0 ]] || fail "'$damage': exit code $rc, not 0: $err"
        [[ $(wc -l <"$work/out") -eq 11 ]] || fail "'$damage': the trace is not 11 lines"
        # shellcheck disable=SC2053  # the right side is a pattern
        [[ $err == $line ]] || fail "'$damage': stderr '$err' is not '$line'"
    done <<'TABLE'
Hito*.bmp|zelvato-lab: $data/Hito[0-4].bmp: ビットマップイメージが不正です.
tenbo*.jpg|zelvato-lab: $data/tenbo[0-5].jpg: JPEG エラー #[1-9]*([0-9]).
-Hito*.bmp|zelvato-lab: ファイル $data/Hito[0-4].bmp は開けません.
TABLE
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case $mode in
    golden) check_golden "${3:?golden folder}" ;;
    arguments) check_arguments ;;
    pictures) check_pictures "${3:?data folder}" ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
