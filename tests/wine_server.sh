#!/usr/bin/env bash
# One Wine server for the unit tests' prefix, alive for the whole ctest run
# (a CTest fixture: tests/CMakeLists.txt). The unit tests run in parallel on
# one prefix; left to itself its server ends a few seconds after the last
# program, and a test starting just then meets a server shutting down ("wine
# client error: recvmsg: Connection reset by peer"). A persistent server
# started before them and ended after them leaves no such moment.
#
#   wine_server.sh start WINDOWS_BUILD_DIR   makes the prefix once, starts its server
#   wine_server.sh stop WINDOWS_BUILD_DIR    ends the server and every program of the prefix
#
# The server's process id is kept beside the prefix, so a second start (a
# repeated ctest run) finds it running and a stop ends only that prefix's.
set -euo pipefail

if (($# != 2)) || [[ $1 != start && $1 != stop ]]; then
    echo "usage: $0 start|stop WINDOWS_BUILD_DIR" >&2
    exit 2
fi
action=$1
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=../scripts/lib/wine-env.sh
source "$source_dir/scripts/lib/wine-env.sh" "$2"
pid_file=$WINEPREFIX.server.pid

ours_running() {
    local pid
    pid=$(cat "$pid_file" 2>/dev/null) || return 1
    [[ $(cat "/proc/$pid/comm" 2>/dev/null) == wineserver* ]]
}

case $action in
    start)
        zelvato_wine_init || exit 1
        if ours_running; then
            echo "wine server of $WINEPREFIX running already (pid $(cat "$pid_file"))"
            exit 0
        fi
        # A server that is not persistent (one a program started) ends with
        # its last program; it is awaited, bounded, rather than raced.
        timeout 60 wineserver -w || { echo "a wine server of $WINEPREFIX does not end" >&2; exit 1; }
        # In the foreground (-f) of a session of its own, so its process id
        # is known and ctest waits for no output of it.
        setsid wineserver -f -p >"$WINEPREFIX.server.log" 2>&1 </dev/null &
        echo $! >"$pid_file"
        sleep 0.5
        ours_running || { echo "the wine server did not start:" >&2; cat "$WINEPREFIX.server.log" >&2; exit 1; }
        echo "wine server of $WINEPREFIX started (pid $(cat "$pid_file"))"
        ;;
    stop)
        if ours_running; then
            timeout 30 wineserver -k || true
            timeout 30 wineserver -w || true
        fi
        rm -f "$pid_file"
        ;;
esac
