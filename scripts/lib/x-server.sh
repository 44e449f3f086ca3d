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
