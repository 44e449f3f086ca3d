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
#   zelvato_x_two_monitors_start      # instead of Xvfb: a private X server
#                                     # that Wine sees as two monitors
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
# shellcheck source=scripts/lib/x-server.sh
source "$(dirname "${BASH_SOURCE[0]}")/x-server.sh"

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

# Starts a private Xvfb on a free display number and exports DISPLAY.
# Argument: screen geometry WxHxDEPTH.
zelvato_xvfb_start() {
    local geometry=${1:-1280x1024x24}
    zelvato_x_server_running && return 0
    zelvato_wine_require || return 1
    zelvato_x_server_start "$zelvato_wine_build_dir/xvfb.log" Xvfb -screen 0 "$geometry" -nolisten tcp
}

# Starts a private X.Org server whose screen is two monitors side by side
# (zelvato_x_dummy_two_monitors_start in x-server.sh), its files in the build
# folder. Arguments: the monitors' sizes, WxH (default 1920x1080 and
# 1280x1024).
zelvato_x_two_monitors_start() {
    zelvato_x_server_running && return 0
    zelvato_wine_require || return 1
    zelvato_x_dummy_two_monitors_start "$zelvato_wine_build_dir" "$@"
}

# Stops the X server that zelvato_xvfb_start or zelvato_x_two_monitors_start
# started, and restores DISPLAY.
# Wine's desktop process stays connected until the prefix's wineserver ends,
# so that is awaited first (bounded) rather than cut off with an X error.
zelvato_xvfb_stop() {
    [[ -n ${ZELVATO_XVFB_PID:-} ]] || return 0
    if [[ -f $WINEPREFIX/system.reg ]]; then
        timeout 30 wineserver -w >/dev/null 2>&1 || true
    fi
    zelvato_x_server_stop
}
