#!/usr/bin/env bash
# Prints the time every file of a package is stamped with, so that two builds
# of one commit give the same bytes: SOURCE_DATE_EPOCH when the caller set it
# (as Debian's tools do), else the time of the source tree's last commit,
# else 1 January 2000 (a tree outside git).
#
#   source-date-epoch.sh [SOURCE_DIR]   default: this script's tree
set -euo pipefail
if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
    echo "$SOURCE_DATE_EPOCH"
    exit 0
fi
tree=${1:-$(dirname "${BASH_SOURCE[0]}")}
git -C "$tree" log -1 --format=%ct 2>/dev/null || echo 946684800
