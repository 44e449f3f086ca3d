# shellcheck shell=bash
# A private X server for tests and tools: started on a display number the
# server picks itself (-displayfd), so parallel tests never collide, and
# stopped by its process id. Sourced by wine-env.sh and the Linux program's
# end-to-end tests.
#
#   source scripts/lib/x-server.sh
#   zelvato_x_server_start LOG Xvfb -screen 0 1280x1024x24 -nolisten tcp
#   ...                                # DISPLAY is the new server
#   zelvato_x_server_stop              # stops it, restores DISPLAY
#
# The functions return non-zero on failure and never change the caller's
# shell options.

# shellcheck source=scripts/lib/deps.sh
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"

# The X.Org server and its dummy video driver, for two monitors: installed
# only by the function that needs them.
zelvato_two_monitor_packages=(xserver-xorg-core xserver-xorg-video-dummy)

# Runs an X server command (without a display number) in the background,
# lets the server pick a free display number and waits until it reports it,
# that is, until it accepts connections; then exports DISPLAY and remembers
# the server's PID in ZELVATO_XVFB_PID. Arguments: a log file, the command.
zelvato_x_server_start() {
    local log=$1
    shift
    local fd_file pid i display=""
    fd_file=$(mktemp) || return 1
    "$@" -displayfd 3 3>"$fd_file" >"$log" 2>&1 &
    pid=$!
    for ((i = 0; i < 600; i++)); do
        display=$(head -n 1 "$fd_file" 2>/dev/null)
        [[ -n $display ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$fd_file"
    if [[ -z $display ]]; then
        echo "zelvato: $1 did not start ($log):" >&2
        tail -n 20 "$log" >&2
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        return 1
    fi
    export ZELVATO_XVFB_PID=$pid
    export ZELVATO_XVFB_PREVIOUS_DISPLAY=${DISPLAY-}
    export DISPLAY=:$display
}

# True while the X server started by one of the functions here still runs.
zelvato_x_server_running() {
    [[ -n ${ZELVATO_XVFB_PID:-} ]] && kill -0 "$ZELVATO_XVFB_PID" 2>/dev/null
}

# A modeline "NAME" for a WIDTH x HEIGHT mode at 60 Hz with short blanking:
# the dummy driver drives no real monitor, only the size counts.
zelvato_x_modeline() {
    local name=$1 w=$2 h=$3
    local htotal=$((w + 160)) vtotal=$((h + 30))
    local khz=$((htotal * vtotal * 60 / 1000))
    printf 'Modeline "%s" %d.%03d %d %d %d %d %d %d %d %d +hsync +vsync' "$name" \
        $((khz / 1000)) $((khz % 1000)) "$w" $((w + 48)) $((w + 80)) "$htotal" \
        "$h" $((h + 3)) $((h + 8)) "$vtotal"
}

# Starts a private X.Org server with the dummy video driver whose screen is
# two monitors side by side, top edges aligned: the primary (output DUMMY0) at
# 0,0 and the second (DUMMY1) right of it. Wine's display driver reads them
# from RandR, so EnumDisplayMonitors reports both. (Xvfb cannot do this: its
# RandR has one output, and with +xinerama all its screens lie at 0,0.)
# Exports DISPLAY like zelvato_x_server_start; zelvato_x_server_stop stops
# it. Arguments: a folder for its configuration and logs, the monitors'
# sizes, WxH (default 1920x1080 and 1280x1024); depth 24. RandR can switch
# the second monitor off (xrandr --output DUMMY1 --off --fb WxH), which
# makes the screen smaller, as unplugging a monitor does.
zelvato_x_dummy_two_monitors_start() {
    local dir=$1 primary=${2:-1920x1080} secondary=${3:-1280x1024}
    zelvato_x_server_running && return 0
    zelvato_require "${zelvato_two_monitor_packages[@]}" || return 1
    local pw=${primary%x*} ph=${primary#*x} sw=${secondary%x*} sh=${secondary#*x}
    local width=$((pw + sw)) height=$((ph > sh ? ph : sh))
    local conf=$dir/xorg-two-monitors.conf
    # No input devices (the tests type and move through XTEST), and the
    # machine's virtual terminal is shared, never switched (-sharevts
    # -novtswitch below). Both monitors get a mode of their own size, which
    # also makes the driver report the second output as connected.
    cat >"$conf" <<EOF || return 1
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam $((width * height * 4 * 2 / 1024))
    Option "Monitor-DUMMY0" "primary"
    Option "Monitor-DUMMY1" "secondary"
EndSection
Section "Monitor"
    Identifier "primary"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    $(zelvato_x_modeline zelvato-primary "$pw" "$ph")
    Option "PreferredMode" "zelvato-primary"
    Option "Primary" "true"
    Option "Position" "0 0"
EndSection
Section "Monitor"
    Identifier "secondary"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    $(zelvato_x_modeline zelvato-secondary "$sw" "$sh")
    Option "PreferredMode" "zelvato-secondary"
    Option "Enable" "true"
    Option "Position" "$pw 0"
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "primary"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual $width $height
    EndSubSection
EndSection
EOF
    zelvato_x_server_start "$dir/xorg-two-monitors.out" \
        Xorg -config "$conf" -logfile "$dir/xorg-two-monitors.log" \
        -noreset -nolisten tcp -sharevts -novtswitch
}

# Stops the X server zelvato_x_server_start started (nothing else), and
# restores DISPLAY.
zelvato_x_server_stop() {
    local pid=${ZELVATO_XVFB_PID:-}
    [[ -n $pid ]] || return 0
    local comm
    # Gone already (a test may stop it itself): nothing to stop.
    comm=$(cat "/proc/$pid/comm" 2>/dev/null) || comm=""
    if [[ $comm == Xvfb || $comm == Xorg ]]; then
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
