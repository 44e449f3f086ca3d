#!/usr/bin/env bash
# Runs one end-to-end case of the Linux program zelvato on a private Xvfb.
#
#   run_x11_e2e.sh CASE WORK_DIR ZELVATO XPROBE LAB BUILD_DIR
#
# The server (Xvfb, 24 bits deep unless the case names another depth; for
# root_resize X.Org with its dummy driver, two monitors) picks its own display number, so cases run in parallel with each
# other and with the Windows cases; it is stopped, with every process the
# case started, before this returns.
set -euo pipefail

if (($# != 6)); then
    echo "usage: $0 CASE WORK_DIR ZELVATO XPROBE LAB BUILD_DIR" >&2
    exit 2
fi
case_name=$1 work=$2/$1 zelvato=$3 xprobe=$4 lab=$5 build_dir=$6
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../../.." && pwd)

# shellcheck source=../../../scripts/lib/x-server.sh
source "$source_dir/scripts/lib/x-server.sh"

rm -rf "$work"
mkdir -p "$work"
# Texts and file names are UTF-8 (the pictures' messages are Japanese).
export LC_ALL=C.UTF-8
unset XSCREENSAVER_WINDOW ZELVATO_NO_SHM

trap 'zelvato_x_server_stop' EXIT
case $case_name in
    # Monitors switched off and on need RandR outputs that Xvfb does not have.
    root_resize) zelvato_x_dummy_two_monitors_start "$work" 1280x1024 800x600 ;;
    # Screens of other depths: 16 bits (5-6-5), 30 bits (10-10-10), 8 bits
    # (PseudoColor).
    depth16 | depth30 | depth8)
        zelvato_x_server_start "$work/xvfb.log" Xvfb -screen 0 "1280x1024x${case_name#depth}" -nolisten tcp -noreset ;;
    *) zelvato_x_server_start "$work/xvfb.log" Xvfb -screen 0 1280x1024x24 -nolisten tcp -noreset ;;
esac
/usr/bin/python3 "$here/x11_cases.py" "$case_name" --zelvato "$zelvato" --xprobe "$xprobe" --lab "$lab" \
    --work "$work" --build "$build_dir" --source "$source_dir"
