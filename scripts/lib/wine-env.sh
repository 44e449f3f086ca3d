# shellcheck shell=bash
# Wine environment for running the Windows build: a private 64-bit prefix
# inside the build folder, quiet, without the Mono/Gecko installers, and an
# optional private Xvfb for tests that open windows.
#
# Usage (always pass the build folder: a sourced file without arguments sees
# the caller's own positional parameters):
#   source scripts/lib/wine-env.sh build/windows   # WINEPREFIX=build/windows/wineprefix
#   zelvato_wine_init                 # create the prefix once (about 10 s)
#   zelvato_xvfb_start [1280x1024x24] # private X server, exports DISPLAY
#   wine prog.exe ...                 # exit status is the program's
#   zelvato_xvfb_stop                 # stops that X server and nothing else
#
# The functions return non-zero on failure and never change the caller's
# shell options.

zelvato_wine_build_dir=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/windows}
mkdir -p "$zelvato_wine_build_dir"
zelvato_wine_build_dir=$(cd "$zelvato_wine_build_dir" && pwd)

export WINEDEBUG=-all
export WINEARCH=win64
export WINEPREFIX=$zelvato_wine_build_dir/wineprefix
export WINEDLLOVERRIDES="mscoree,mshtml="

# Packages the functions below need; fonts-wine brings Tahoma and Marlett,
# which Wine's own dialogs and window captions draw with.
zelvato_wine_packages=(wine wine64 fonts-wine xvfb)

# shellcheck source=scripts/lib/deps.sh
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"

# Installs whichever of the packages is missing.
zelvato_wine_require() {
    [[ ${zelvato_wine_required:-} == 1 ]] && return 0
    zelvato_require "${zelvato_wine_packages[@]}" || return 1
    zelvato_wine_required=1
}

# Creates the prefix (default $WINEPREFIX) once. Runs without a display:
# that is the quickest way and no window can wait for an answer. Wine's crash
# dialog is turned off, else a crashing program under Xvfb waits forever for
# a click; winedbg then prints the backtrace and the exit status is the low
# byte of the exception code. A lock beside the prefix lets parallel callers
# share one initialisation.
zelvato_wine_init() {
    local prefix=${1:-$WINEPREFIX}
    local stamp=$prefix/.zelvato-wine-init
    [[ -f $stamp ]] && return 0
    zelvato_wine_require || return 1
    mkdir -p "$(dirname "$prefix")" || return 1
    (
        exec 9>"$prefix.lock"
        flock 9
        [[ -f $stamp ]] && exit 0
        local log=$prefix.init.log start=$SECONDS
        if ! (unset DISPLAY WAYLAND_DISPLAY
              WINEPREFIX=$prefix timeout 600 wineboot -i &&
                  WINEPREFIX=$prefix timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' \
                      /v ShowCrashDialog /t REG_DWORD /d 0 /f &&
                  WINEPREFIX=$prefix timeout 600 wineserver -w) >"$log" 2>&1 ||
            [[ ! -f $prefix/system.reg ]]; then
            echo "zelvato: wine prefix initialisation failed ($log):" >&2
            tail -n 20 "$log" >&2
            exit 1
        fi
        touch "$stamp"
        echo "zelvato: wine prefix $prefix ready in $((SECONDS - start)) s" >&2
    )
}

# Starts a private Xvfb on a free display number (the server picks it and
# reports it once it accepts connections), exports DISPLAY and remembers the
# server's PID in ZELVATO_XVFB_PID. Argument: screen geometry WxHxDEPTH.
zelvato_xvfb_start() {
    local geometry=${1:-1280x1024x24}
    if [[ -n ${ZELVATO_XVFB_PID:-} ]] && kill -0 "$ZELVATO_XVFB_PID" 2>/dev/null; then
        return 0
    fi
    zelvato_wine_require || return 1
    local fd_file log pid i display=""
    fd_file=$(mktemp) || return 1
    log=$zelvato_wine_build_dir/xvfb.log
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$fd_file" >"$log" 2>&1 &
    pid=$!
    for ((i = 0; i < 200; i++)); do
        display=$(head -n 1 "$fd_file" 2>/dev/null)
        [[ -n $display ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$fd_file"
    if [[ -z $display ]]; then
        echo "zelvato: Xvfb did not start ($log):" >&2
        tail -n 20 "$log" >&2
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        return 1
    fi
    export ZELVATO_XVFB_PID=$pid
    export ZELVATO_XVFB_PREVIOUS_DISPLAY=${DISPLAY-}
    export DISPLAY=:$display
}

# Stops the Xvfb that zelvato_xvfb_start started, and restores DISPLAY.
# Wine's desktop process stays connected until the prefix's wineserver ends,
# so that is awaited first (bounded) rather than cut off with an X error.
zelvato_xvfb_stop() {
    local pid=${ZELVATO_XVFB_PID:-}
    [[ -n $pid ]] || return 0
    if [[ -f $WINEPREFIX/system.reg ]]; then
        timeout 30 wineserver -w >/dev/null 2>&1 || true
    fi
    if [[ $(cat "/proc/$pid/comm" 2>/dev/null) == Xvfb ]]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        local i
        for ((i = 0; i < 100; i++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
    fi
    if [[ -n ${ZELVATO_XVFB_PREVIOUS_DISPLAY:-} ]]; then
        export DISPLAY=$ZELVATO_XVFB_PREVIOUS_DISPLAY
    else
        unset DISPLAY
    fi
    unset ZELVATO_XVFB_PID ZELVATO_XVFB_PREVIOUS_DISPLAY
    return 0
}
