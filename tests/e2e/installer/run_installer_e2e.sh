#!/usr/bin/env bash
# ZelvatoSetUp end to end under Wine, in a private Wine prefix and on a private
# Xvfb: the window as it opens, Cancel and closing copy nothing, Install copies
# into Wine's Windows directory, reports success and opens the readme from the
# distribution folder, a second installation replaces only the screen saver,
# a distribution without Zelvato.scr reports failure, so does one that lacks a
# picture (unless the user's own picture of that name is there already, which
# is kept) and an installation blocked by a file named ZelvatoData in the
# Windows directory, and an installer at a drive's root reads its files from
# that root. The program's resources (manifest,
# icon, version) and its DLL imports are checked first.
#
# Usage: run_installer_e2e.sh ZELVATOSETUP_EXE PROBE_EXE WORK_DIR
#
# Everything the installer copies into the prefix's Windows directory is
# removed again after each case (only those files), so runs repeat.
set -uo pipefail

if (($# != 3)); then
    echo "usage: $0 ZELVATOSETUP_EXE PROBE_EXE WORK_DIR" >&2
    exit 2
fi
setup_exe=$(realpath "$1")
probe_exe=$(realpath "$2")
work=$3
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
mkdir -p "$work"
work=$(cd "$work" && pwd)

# shellcheck source=../../../scripts/lib/wine-env.sh
source "$repo/scripts/lib/wine-env.sh" "$work"   # WINEPREFIX=$work/wineprefix, ours alone

for tool in xdotool import convert x86_64-w64-mingw32-objdump; do
    command -v "$tool" >/dev/null || { echo "installer e2e: $tool is missing" >&2; exit 1; }
done

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
expect_eq() {  # what actual expected
    if [[ $2 == "$3" ]]; then pass "$1"; else fail "$1: got [$2], expected [$3]"; fi
}
# The value of "key=" in a probe's output.
field() { sed -n "s/^$1=//p" <<<"$2" | head -n 1; }

# --- the environment ----------------------------------------------------------

# A Japanese user's Wine: the locale is compiled into the work folder (no
# system change), so Wine picks its Japanese fonts and code page.
locale_dir=$work/locale
if [[ ! -d $locale_dir/ja_JP.UTF-8 ]]; then
    mkdir -p "$locale_dir"
    localedef -i ja_JP -f UTF-8 "$locale_dir/ja_JP.UTF-8" >/dev/null 2>&1 || rm -rf "$locale_dir/ja_JP.UTF-8"
fi
# Only the Wine processes get it; this shell cannot load a locale from there.
wine_locale=(env LOCPATH="$locale_dir" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
if [[ ! -d $locale_dir/ja_JP.UTF-8 ]]; then
    echo "installer e2e: no Japanese locale, running in C.UTF-8" >&2
    wine_locale=(env LANG=C.UTF-8 LC_ALL=C.UTF-8)
fi
jp() { "${wine_locale[@]}" "$@"; }

zelvato_wine_init || exit 1
windir=$WINEPREFIX/drive_c/windows
[[ -d $windir ]] || { echo "installer e2e: no Windows directory in $WINEPREFIX" >&2; exit 1; }

# As on Windows, .txt files open in Notepad; and Wine draws the window frames
# itself, so screenshots show the title bar without a window manager.
configured=$WINEPREFIX/.zelvato-installer-e2e
if [[ ! -f $configured ]]; then
    timeout 120 wine reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1 &&
        timeout 120 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 &&
        timeout 120 wineserver -w && touch "$configured" ||
        { echo "installer e2e: cannot configure $WINEPREFIX" >&2; exit 1; }
fi

zelvato_xvfb_start 1280x1024x24 || exit 1
cleanup() {
    [[ -n ${setup_pid:-} ]] && kill "$setup_pid" 2>/dev/null
    timeout 30 wineserver -k >/dev/null 2>&1
    zelvato_xvfb_stop
    remove_installed
    rm -f "$WINEPREFIX/dosdevices/r:"
}
trap cleanup EXIT

probe() { jp timeout 120 wine "$probe_exe" "$@" 2>/dev/null; }

# The distribution folders, each with its own contents so that every copy can
# be traced to its source. The main one lives under a Japanese folder name.
pictures=(tenbo0.jpg tenbo1.jpg tenbo2.jpg tenbo3.jpg tenbo4.jpg tenbo5.jpg Hito0.bmp Hito1.bmp Hito2.bmp Hito3.bmp Hito4.bmp)
make_distribution() {  # folder release with_saver [picture left out]
    local dir=$1 release=$2 with_saver=$3 left_out=${4:-} p
    rm -rf "$dir"
    mkdir -p "$dir/ZelvatoData"
    cp "$setup_exe" "$dir/ZelvatoSetUp.exe"
    printf 'Zelvato %s\r\nReadMe\r\n' "$release" >"$dir/ReadMe.txt"
    [[ $with_saver == 1 ]] && printf 'screen saver %s\n' "$release" >"$dir/Zelvato.scr"
    for p in "${pictures[@]}"; do
        [[ $p == "$left_out" ]] || printf '%s %s\n' "$p" "$release" >"$dir/ZelvatoData/$p"
    done
}
dist="$work/配布 Zelvato"
no_saver=$work/no-saver
no_picture=$work/no-picture
root_dist=$work/drive-root

remove_installed() {
    local p
    rm -f "$windir/Zelvato.scr"
    for p in "${pictures[@]}"; do rm -f "$windir/ZelvatoData/$p"; done
    [[ -d $windir/ZelvatoData ]] && rmdir "$windir/ZelvatoData" 2>/dev/null
    # The file a case puts in the data folder's way.
    [[ -f $windir/ZelvatoData ]] && rm -f "$windir/ZelvatoData"
    return 0
}
expect_clean_windows_dir() {  # case
    if [[ -e $windir/Zelvato.scr || -e $windir/ZelvatoData ]]; then
        fail "$1: the Windows directory holds Zelvato files: $(ls -d "$windir"/Zelvato* 2>/dev/null | tr '\n' ' ')"
    else
        pass "$1: nothing in the Windows directory"
    fi
}

setup_pid=""
start_setup() {  # windows-or-unix path of the installer
    rm -f "$work/setup.rc"
    (
        jp timeout 300 wine "$1" >"$work/setup.log" 2>&1
        echo $? >"$work/setup.rc"
    ) &
    setup_pid=$!
}
# Waits (bounded) for the installer to end and checks its exit status.
expect_setup_ended() {  # case
    local i
    for ((i = 0; i < 300; i++)); do
        [[ -f $work/setup.rc ]] && break
        sleep 0.1
    done
    if [[ -f $work/setup.rc ]]; then
        expect_eq "$1: installer exit status" "$(cat "$work/setup.rc")" 0
    else
        fail "$1: the installer did not end"
    fi
    wait "$setup_pid" 2>/dev/null
    setup_pid=""
}
screenshot() { import -window root "$work/$1.png" 2>/dev/null; }
# Pixels of a colour (each channel within 40, for smoothed text) in a
# rectangle of a screenshot.
count_colour() {  # png x y w h r g b
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- 2>/dev/null |
        awk -v r="$6" -v g="$7" -v b="$8" -F'[(),]' '
            function near(a, e) { return a - e <= 40 && e - a <= 40 }
            /^[0-9]/ { if (near($3, r) && near($4, g) && near($5, b)) n++ }
            END { print n + 0 }'
}

success_text='Zelvatoをインストールしました。\r「コントロールパネル」－「画面」－「スクリーンセーバー」で\r「Zelvato」 を設定してください。'
failure_text='Zelvatoのインストールに失敗しました。'
label_text='Zelvatoの\rインストールを開始します。\r「インストール」ボタンを押してください。'

# --- the program file ----------------------------------------------------------

case=binary
res=$(probe resources "$(winepath -w "$setup_exe")")
expect_eq "$case: execution level" "$(field execution_level "$res")" requireAdministrator
expect_eq "$case: product name" "$(field version.ProductName "$res")" Zelvato
expect_eq "$case: original file name" "$(field version.OriginalFilename "$res")" ZelvatoSetUp.exe
version=$(sed -n 's/^project(Zelvato VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
expect_eq "$case: file version" "$(field version.FileVersion "$res")" "$version"
if [[ -f $repo/screensaver/forms/zelvato.ico ]]; then
    expect_eq "$case: application icon" "$(field icon "$res")" 1
fi
dlls=$(x86_64-w64-mingw32-objdump -p "$setup_exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
foreign=$(tr ' ' '\n' <<<"$dlls" | grep -v -x -E 'kernel32.dll|user32.dll|gdi32.dll|shell32.dll|ole32.dll|advapi32.dll|msvcrt.dll|comctl32.dll|version.dll|' || true)
if [[ -z $foreign && -n $dlls ]]; then pass "$case: imports only Windows' own DLLs ($dlls)"; else fail "$case: imports $foreign"; fi
subsystem=$(x86_64-w64-mingw32-objdump -p "$setup_exe" | awk '/^Subsystem/ {print $2}')
expect_eq "$case: Windows GUI subsystem" "$subsystem" 00000002

# --- the window; Cancel copies nothing ------------------------------------------

case=window
make_distribution "$dist" 1.0 1
remove_installed
start_setup "$dist/ZelvatoSetUp.exe"
win=$(probe window TForm1 60000) || fail "$case: no window"
echo "$win"
expect_eq "$case: title" "$(field title "$win")" 'Zelvatoのインストール'
grep -qx 'caption=1 sysmenu=1 minimizebox=1 maximizebox=0 thickframe=0' <<<"$win" &&
    pass "$case: single fixed frame with system menu and minimise box" || fail "$case: frame styles: $(grep '^caption=' <<<"$win")"
expect_eq "$case: client size at 96 dpi" "$(field client "$win")" 319x122
label=$(grep '^control class=Static' <<<"$win")
expect_eq "$case: label text" "${label#* text=}" "$label_text"
[[ $label == *" rect=8,8,"* ]] && pass "$case: label at 8,8" || fail "$case: label placed: $label"
inst=$(grep '^control class=Button' <<<"$win" | sed -n 1p)
cancel=$(grep '^control class=Button' <<<"$win" | sed -n 2p)
expect_eq "$case: first button" "${inst#* text=}" 'インストール'
expect_eq "$case: second button" "${cancel#* text=}" 'キャンセル'
[[ $inst == *" rect=48,72,81,33 "* && $cancel == *" rect=160,72,81,33 "* ]] &&
    pass "$case: buttons at 48,72 and 160,72, 81x33" || fail "$case: buttons placed: $inst / $cancel"
[[ $inst != *" buttontype=1 "* && $cancel != *" buttontype=1 "* ]] &&
    pass "$case: neither button is a default push button" || fail "$case: a default push button"
expect_eq "$case: no default button" "$(field default "$win")" 0
expect_eq "$case: tab order" "$(field tab "$win")" 'インストール;キャンセル;'
expect_eq "$case: focus" "$(field focus "$win")" 'インストール'
IFS=, read -r ol ot ow oh <<<"$(field outer "$win")"
IFS=x read -r sw sh <<<"$(field screen "$win")"
dx=$((2 * ol + ow - sw)) dy=$((2 * ot + oh - sh))
((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)) && pass "$case: centred on the screen" ||
    fail "$case: not centred: outer $ol,$ot ${ow}x$oh on ${sw}x$sh"
xid=$(xdotool search --name '^Zelvatoのインストール$' 2>/dev/null | head -n 1)
[[ -n $xid ]] && pass "$case: X window titled Zelvatoのインストール" || fail "$case: xdotool finds no window by its title"

# What the screen shows: blue client, white label text, green captions.
screenshot window
IFS=, read -r cx cy <<<"$(field client_origin "$win")"
blue=$(count_colour "$work/window.png" $((cx + 250)) $((cy + 110)) 60 10 0 0 255)
expect_eq "$case: blue background (pixels of 600)" "$blue" 600
white=$(count_colour "$work/window.png" $((cx + 8)) $((cy + 8)) 200 40 255 255 255)
((white > 100)) && pass "$case: white label text ($white pixels)" || fail "$case: white label text: $white pixels"
green=$(count_colour "$work/window.png" $((cx + 48)) $((cy + 72)) 81 33 0 128 0)
((green > 30)) && pass "$case: green caption on Install ($green pixels)" || fail "$case: green caption: $green pixels"

# Cancel, clicked with the mouse.
IFS=, read -r bl bt bw bh <<<"$(sed -n 's/.* rect=\([0-9,]*\) .*/\1/p' <<<"$cancel")"
xdotool mousemove $((cx + bl + bw / 2)) $((cy + bt + bh / 2)) click 1
probe gone TForm1 30000 >/dev/null && pass "$case: Cancel closes the window" || fail "$case: window still open after Cancel"
expect_setup_ended "$case"
expect_clean_windows_dir "$case after Cancel"

# The keyboard: Tab walks Install, Cancel; Escape does nothing (there is no
# cancel button); Enter presses the focused button, here Cancel.
case=keyboard
start_setup "$dist/ZelvatoSetUp.exe"
probe window TForm1 60000 >/dev/null || fail "$case: no window"
xid=$(xdotool search --name '^Zelvatoのインストール$' 2>/dev/null | head -n 1)
timeout 10 xdotool windowfocus --sync "$xid" 2>/dev/null || fail "$case: cannot focus the window"
focus_after() {  # keys...
    timeout 10 xdotool key --delay 100 "$@"
    sleep 0.5
    field focus "$(probe window TForm1 10000)"
}
expect_eq "$case: Tab" "$(focus_after Tab)" 'キャンセル'
expect_eq "$case: Tab wraps" "$(focus_after Tab)" 'インストール'
expect_eq "$case: Shift+Tab" "$(focus_after shift+Tab)" 'キャンセル'
expect_eq "$case: Escape leaves the window open" "$(focus_after Escape)" 'キャンセル'
timeout 10 xdotool key Return
probe gone TForm1 30000 >/dev/null && pass "$case: Enter presses Cancel" || fail "$case: window still open after Enter"
expect_setup_ended "$case"
expect_clean_windows_dir "$case"

# Closing from the title bar (the system's close request) copies nothing either.
case=close
start_setup "$dist/ZelvatoSetUp.exe"
probe window TForm1 60000 >/dev/null || fail "$case: no window"
expect_eq "$case: close request sent" "$(field closed "$(probe close-title 'Zelvatoのインストール')")" 1
probe gone TForm1 30000 >/dev/null && pass "$case: the window closes" || fail "$case: window still open"
expect_setup_ended "$case"
expect_clean_windows_dir "$case"

# --- Install -------------------------------------------------------------------

expect_installed() {  # case saver_release picture_release
    local p bad=0
    expect_eq "$1: Zelvato.scr in the Windows directory" "$(cat "$windir/Zelvato.scr" 2>/dev/null)" "screen saver $2"
    for p in "${pictures[@]}"; do
        [[ $(cat "$windir/ZelvatoData/$p" 2>/dev/null) == "$p $3" ]] || { fail "$1: ZelvatoData/$p holds [$(cat "$windir/ZelvatoData/$p" 2>/dev/null)]"; bad=1; }
    done
    ((bad == 0)) && pass "$1: all eleven pictures ($3)"
    [[ ! -e $windir/ReadMe.txt ]] && pass "$1: the readme is not copied" || fail "$1: ReadMe.txt copied"
}

# Clicks Install, checks the message box, dismisses it.
install_and_read_message() {  # case expected_text
    probe window TForm1 60000 >/dev/null || fail "$1: no window"
    probe click TForm1 'インストール' >/dev/null || fail "$1: cannot press Install"
    msg=$(probe message ZelvatoSetUp 60000 0) || fail "$1: no message box"
    echo "$msg"
    expect_eq "$1: message title" "$(field title "$msg")" ZelvatoSetUp
    expect_eq "$1: message text" "$(field text "$msg")" "$2"
    expect_eq "$1: one OK button" "$(field buttons "$msg")" 'OK;'
    expect_eq "$1: no icon" "$(field icons "$msg")" 0
    expect_eq "$1: modal to the installer" "$(field owner_class "$msg"),$(field owner_enabled "$msg")" TForm1,0
}

# Each installed picture holds "NAME RELEASE", except ONE, which holds
# ONE_CONTENT, or is absent when that is empty.
expect_pictures() {  # case release one one_content
    local p want bad=0
    for p in "${pictures[@]}"; do
        if [[ $p == "$3" && -z $4 ]]; then
            [[ ! -e $windir/ZelvatoData/$p ]] || { fail "$1: ZelvatoData/$p installed"; bad=1; }
            continue
        fi
        want="$p $2"
        [[ $p == "$3" ]] && want=$4
        [[ $(cat "$windir/ZelvatoData/$p" 2>/dev/null) == "$want" ]] ||
            { fail "$1: ZelvatoData/$p holds [$(cat "$windir/ZelvatoData/$p" 2>/dev/null)], expected [$want]"; bad=1; }
    done
    ((bad == 0)) && pass "$1: the pictures ($2, $3 ${4:-absent})"
}

# After the failure message: dismissed, the window closes, nothing is opened.
expect_failure_ends() {  # case
    probe message ZelvatoSetUp 10000 1 >/dev/null
    probe gone TForm1 30000 >/dev/null && pass "$1: the window closes" || fail "$1: window still open"
    expect_setup_ended "$1"
    probe find-title ReadMe.txt 3000 >/dev/null && { fail "$1: a readme was opened"; probe close-title ReadMe.txt >/dev/null; } ||
        pass "$1: no readme opened"
}

readme_shown() {  # case expected_edit_text
    local nb
    nb=$(probe find-title ReadMe.txt 60000) || { fail "$1: the readme was not opened"; return; }
    echo "$nb"
    expect_eq "$1: readme opened from the distribution folder" "$(field edit "$nb")" "$2"
    probe close-title ReadMe.txt >/dev/null
}

case=install
remove_installed
start_setup "$dist/ZelvatoSetUp.exe"
install_and_read_message "$case" "$success_text"
screenshot installed
# The copies are done before the message; the readme waits for its dismissal.
expect_installed "$case" 1.0 1.0
probe find-title ReadMe.txt 0 >/dev/null && fail "$case: readme opened before the message was dismissed" ||
    pass "$case: no readme while the message is up"
probe message ZelvatoSetUp 10000 1 >/dev/null
readme_shown "$case" 'Zelvato 1.0\r\nReadMe\r\n'
probe gone TForm1 30000 >/dev/null && pass "$case: the window closes" || fail "$case: window still open"
expect_setup_ended "$case"

# Again, from a newer distribution: the saver is replaced, pictures kept.
case=reinstall
make_distribution "$dist" 2.0 1
start_setup "$dist/ZelvatoSetUp.exe"
install_and_read_message "$case" "$success_text"
expect_installed "$case" 2.0 1.0
probe message ZelvatoSetUp 10000 1 >/dev/null
readme_shown "$case" 'Zelvato 2.0\r\nReadMe\r\n'
expect_setup_ended "$case"
remove_installed

# Without Zelvato.scr: the pictures are copied, the failure is reported and
# nothing is opened.
case=no-saver
make_distribution "$no_saver" 3.0 0
start_setup "$no_saver/ZelvatoSetUp.exe"
install_and_read_message "$case" "$failure_text"
screenshot failed
[[ ! -e $windir/Zelvato.scr ]] && pass "$case: no Zelvato.scr installed" || fail "$case: Zelvato.scr installed"
bad=0
for p in "${pictures[@]}"; do
    [[ $(cat "$windir/ZelvatoData/$p" 2>/dev/null) == "$p 3.0" ]] || bad=1
done
((bad == 0)) && pass "$case: the pictures are copied all the same" || fail "$case: pictures not copied"
expect_failure_ends "$case"
remove_installed

# A picture missing from the distribution: the screen saver and the other ten
# pictures are copied, but a screen saver without all its pictures does not
# work, so the failure is reported and the readme stays closed.
case=missing-picture
make_distribution "$no_picture" 5.0 1 tenbo3.jpg
start_setup "$no_picture/ZelvatoSetUp.exe"
install_and_read_message "$case" "$failure_text"
expect_eq "$case: Zelvato.scr copied all the same" "$(cat "$windir/Zelvato.scr" 2>/dev/null)" 'screen saver 5.0'
expect_pictures "$case" 5.0 tenbo3.jpg ''
expect_failure_ends "$case"
remove_installed

# The same distribution where the user's own tenbo3.jpg is installed already:
# that picture is kept, all eleven are there, and the installation succeeds.
case=missing-picture-kept
mkdir -p "$windir/ZelvatoData"
printf 'my own tenbo3\n' >"$windir/ZelvatoData/tenbo3.jpg"
start_setup "$no_picture/ZelvatoSetUp.exe"
install_and_read_message "$case" "$success_text"
expect_eq "$case: Zelvato.scr" "$(cat "$windir/Zelvato.scr" 2>/dev/null)" 'screen saver 5.0'
expect_pictures "$case" 5.0 tenbo3.jpg 'my own tenbo3'
probe message ZelvatoSetUp 10000 1 >/dev/null
readme_shown "$case" 'Zelvato 5.0\r\nReadMe\r\n'
probe gone TForm1 30000 >/dev/null && pass "$case: the window closes" || fail "$case: window still open"
expect_setup_ended "$case"
remove_installed

# A file named ZelvatoData in the Windows directory: the data folder cannot be
# made, no picture can be installed, and the failure is reported; the file is
# left as it was.
case=data-folder-blocked
make_distribution "$dist" 6.0 1
printf 'not a folder\n' >"$windir/ZelvatoData"
start_setup "$dist/ZelvatoSetUp.exe"
install_and_read_message "$case" "$failure_text"
[[ -f $windir/ZelvatoData && $(cat "$windir/ZelvatoData") == 'not a folder' ]] &&
    pass "$case: the file ZelvatoData is untouched" || fail "$case: the file ZelvatoData changed"
expect_eq "$case: Zelvato.scr copied all the same" "$(cat "$windir/Zelvato.scr" 2>/dev/null)" 'screen saver 6.0'
expect_failure_ends "$case"
remove_installed

# An installer at the root of a drive: R: is the distribution folder.
case=drive-root
make_distribution "$root_dist" 4.0 1
ln -sfn "$root_dist" "$WINEPREFIX/dosdevices/r:"
start_setup 'R:\ZelvatoSetUp.exe'
install_and_read_message "$case" "$success_text"
expect_installed "$case" 4.0 4.0
probe message ZelvatoSetUp 10000 1 >/dev/null
readme_shown "$case" 'Zelvato 4.0\r\nReadMe\r\n'
expect_setup_ended "$case"
rm -f "$WINEPREFIX/dosdevices/r:"
remove_installed

# --- a screen of 144 dots per inch -----------------------------------------------

case=dpi144
timeout 120 wineserver -w
jp timeout 120 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
timeout 120 wineserver -w
start_setup "$dist/ZelvatoSetUp.exe"
win=$(probe window TForm1 60000) || fail "$case: no window"
expect_eq "$case: client size" "$(field client "$win")" 479x183
inst=$(grep '^control class=Button' <<<"$win" | sed -n 1p)
[[ $inst == *" rect=72,108,122,50 "* ]] && pass "$case: Install scaled to 72,108 122x50" || fail "$case: $inst"
screenshot window-144dpi
probe close-title 'Zelvatoのインストール' >/dev/null
expect_setup_ended "$case"
expect_clean_windows_dir "$case"
timeout 120 wineserver -w
jp timeout 120 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1

echo "screenshots in $work"
if ((failures > 0)); then
    echo "installer e2e: $failures check(s) failed" >&2
    exit 1
fi
echo "installer e2e: all checks passed"
