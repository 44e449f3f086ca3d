#!/usr/bin/env bash
# Packs the Windows distribution folder into one zip whose single top folder
# is what the user unpacks and runs ZelvatoSetUp from.
#
# Usage: package-windows.sh DIST_FOLDER ZIP TOP_FOLDER_NAME DATA_FILE...
#
# The folder must hold what the installer expects beside itself: the two
# programs, the readme and the data set's files (DATA_FILE..., relative to the
# folder, as cmake/DataSet.cmake lists them); a folder missing any of it is
# refused rather than packed. Entries are sorted and
# their times set to the package time (source-date-epoch.sh: SOURCE_DATE_EPOCH,
# else the last commit's time), so the same folder always gives the same zip.
set -euo pipefail

if (($# < 4)); then
    echo "usage: $0 DIST_FOLDER ZIP TOP_FOLDER_NAME DATA_FILE..." >&2
    exit 2
fi
dist=$1 zip_path=$2 top=$3
shift 3

command -v zip >/dev/null || { echo "package-windows: the zip program is missing (apt-get install zip)" >&2; exit 1; }

required=(ZelvatoSetUp.exe Zelvato.scr ReadMe.txt "$@")
missing=()
for f in "${required[@]}"; do
    [[ -f $dist/$f ]] || missing+=("$f")
done
if ((${#missing[@]} > 0)); then
    echo "package-windows: $dist is not a complete distribution; missing: ${missing[*]}" >&2
    exit 1
fi

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
epoch=$("$script_dir/source-date-epoch.sh")

zip_dir=$(dirname "$zip_path")
mkdir -p "$zip_dir"
zip_path=$(cd "$zip_dir" && pwd)/$(basename "$zip_path")
stage=$(mktemp -d "$zip_dir/.package-windows.XXXXXX")
trap 'rm -rf "$stage"' EXIT

mkdir "$stage/$top"
cp -R "$dist"/. "$stage/$top"/
# Modes as the zip records them, whatever the builder's umask.
chmod -R u=rwX,go=rX "$stage/$top"
find "$stage/$top" -exec touch -h -d "@$epoch" {} +
(
    cd "$stage"
    find "$top" -print | LC_ALL=C sort | TZ=UTC zip -X -q "$stage/out.zip" -@
)
mv -f "$stage/out.zip" "$zip_path"
echo "package-windows: $zip_path"
