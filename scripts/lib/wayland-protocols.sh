#!/usr/bin/env bash
# Fetches the Wayland protocols that no Debian binary package ships, from
# Debian's wlroots source package: wlr-layer-shell (the screen saver's and
# the wallpaper's surfaces) and wlr-virtual-pointer (the tests move the
# pointer with it). CMake reads them from the folder given here through
# ZELVATO_WAYLAND_PROTOCOLS (default build/wayland-protocols); people who
# build offline point that at a folder holding the two files.
#
# Usage: scripts/lib/wayland-protocols.sh [FOLDER]   (default: build/wayland-protocols)
# Nothing is done when the files are there already.
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
dest=${1:-$repo_root/build/wayland-protocols}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
files=(wlr-layer-shell-unstable-v1.xml wlr-virtual-pointer-unstable-v1.xml)

present() {
    local f
    for f in "${files[@]}"; do [[ -s $dest/$f ]] || return 1; done
}
present && exit 0
exec 9>"$dest/.lock"
flock 9
present && exit 0

log=$dest/wayland-protocols.log
# shellcheck source=deps.sh
source "$repo_root/scripts/lib/deps.sh"
# shellcheck source=deb-src.sh
source "$repo_root/scripts/lib/deb-src.sh"
: >"$log"

has_source_index() {
    # Not grep -q: under pipefail, apt-cache failing on the closed pipe would
    # read as no index.
    apt-cache showsrc wlroots 2>/dev/null | grep -c '^Package:' >/dev/null
}
step "install dpkg-dev" zelvato_require dpkg-dev
if ! has_source_index; then
    ensure_deb_src
    step "apt-get update" zelvato_apt update
fi
has_source_index || fail "no source index for wlroots after adding deb-src"

src=$(mktemp -d)
trap 'rm -rf "$src"' EXIT
# As root, apt downloads as the unprivileged _apt user, which cannot write
# into a root-owned folder; download as root there instead.
apt_opts=()
[[ $(id -u) -ne 0 ]] || apt_opts=(-o APT::Sandbox::User=root)
(cd "$src" && step "apt-get source wlroots" apt-get "${apt_opts[@]}" source wlroots)
for f in "${files[@]}"; do
    found=("$src"/wlroots-*/protocol/"$f")
    [[ -s ${found[0]} ]] || fail "the wlroots source package has no protocol/$f"
    install -m 0644 "${found[0]}" "$dest/$f"
done
