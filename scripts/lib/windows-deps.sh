#!/usr/bin/env bash
# Cross-builds the Windows dependencies (libjpeg-turbo, static, libjpeg62 API)
# from Debian's own source package into a prefix that the "windows" CMake
# preset reads through ZELVATO_WIN_DEPS.
#
# Usage: scripts/lib/windows-deps.sh [PREFIX]     (default: build/windows-deps)
# Result: PREFIX/include/{jpeglib,jconfig,jmorecfg,jerror}.h, PREFIX/lib/libjpeg.a
# Nothing is done when PREFIX/lib/libjpeg.a and its stamp are already there.
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
prefix=${1:-$repo_root/build/windows-deps}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
stamp=$prefix/.libjpeg-turbo.stamp

if [[ -f $prefix/lib/libjpeg.a && -f $stamp ]]; then
    exit 0
fi
# One build at a time per prefix; a waiting caller then finds it done.
exec 9>"$prefix/.windows-deps.lock"
flock 9
if [[ -f $prefix/lib/libjpeg.a && -f $stamp ]]; then
    exit 0
fi

src_dir=$prefix/src
build_dir=$prefix/build/libjpeg-turbo
log=$prefix/windows-deps.log
toolchain=$repo_root/cmake/mingw-w64-x86_64.cmake
packages=(cmake make nasm dpkg-dev gcc-mingw-w64-x86-64-posix)

# shellcheck source=deps.sh
source "$repo_root/scripts/lib/deps.sh"
# shellcheck source=deb-src.sh
source "$repo_root/scripts/lib/deb-src.sh"
mkdir -p "$src_dir"
: >"$log"

has_source_index() {
    apt-cache showsrc libjpeg-turbo 2>/dev/null | grep -q '^Package:'
}

# --- apt: the packages, a deb-src entry and its index --------------------------
step "install ${packages[*]}" zelvato_require "${packages[@]}"
if ! has_source_index; then
    ensure_deb_src
    step "apt-get update" zelvato_apt update
fi
has_source_index || fail "no source index for libjpeg-turbo after adding deb-src"

# --- source package ----------------------------------------------------------
# Reuse one complete extraction; otherwise fetch afresh so that exactly one
# version sits in the folder.
shopt -s nullglob
trees=("$src_dir"/libjpeg-turbo-*/CMakeLists.txt)
if ((${#trees[@]} != 1)); then
    rm -rf "${src_dir:?}"/*
    # As root, apt downloads as the unprivileged _apt user, which cannot write
    # into a root-owned build folder; download as root there instead.
    apt_opts=()
    [[ $(id -u) -ne 0 ]] || apt_opts=(-o APT::Sandbox::User=root)
    (cd "$src_dir" && step "apt-get source libjpeg-turbo" apt-get "${apt_opts[@]}" source libjpeg-turbo)
    trees=("$src_dir"/libjpeg-turbo-*/CMakeLists.txt)
    ((${#trees[@]} == 1)) || fail "apt-get source did not leave one libjpeg-turbo tree in $src_dir"
fi
source_tree=$(dirname "${trees[0]}")
shopt -u nullglob

# --- cross build -------------------------------------------------------------
simd=(-DWITH_SIMD=OFF -DREQUIRE_SIMD=OFF)
probe=$(mktemp -d)
printf 'BITS 64\nsection .text\nglobal f\nf: ret\n' >"$probe/p.asm"
if nasm -f win64 -o "$probe/p.obj" "$probe/p.asm" >>"$log" 2>&1; then
    simd=(-DWITH_SIMD=ON -DREQUIRE_SIMD=ON)
fi
rm -rf "$probe"

rm -rf "$build_dir"
step "configure libjpeg-turbo" cmake -S "$source_tree" -B "$build_dir" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR:PATH=lib \
    -DCMAKE_INSTALL_INCLUDEDIR:PATH=include \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF \
    "${simd[@]}"
step "build libjpeg-turbo" cmake --build "$build_dir" --parallel "$(nproc)"
step "install libjpeg-turbo" cmake --install "$build_dir"

for f in include/jpeglib.h include/jconfig.h include/jmorecfg.h include/jerror.h lib/libjpeg.a; do
    [[ -f $prefix/$f ]] || fail "missing $prefix/$f after install"
done
echo "libjpeg-turbo $(basename "$source_tree" | sed 's/^libjpeg-turbo-//') ${simd[0]}" >"$stamp"
