#!/usr/bin/env bash
# Builds the page's dependencies (libjpeg-turbo with the libjpeg62 API, and
# FreeType) for WebAssembly with Debian's emscripten, from Debian's own source
# packages, static and without SIMD, into a prefix that the "web" CMake preset
# reads through ZELVATO_WEB_DEPS. Emscripten's ports would download their
# sources; these are the very sources of the native packages instead.
#
# Usage: scripts/lib/web-deps.sh [PREFIX]     (default: build/web-deps)
# Result: PREFIX/include/{jpeglib.h,…,freetype2/}, PREFIX/lib/{libjpeg,libfreetype}.a
# Nothing is done when both libraries and their stamps are already there.
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
prefix=${1:-$repo_root/build/web-deps}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
libraries=(libjpeg-turbo freetype)

built() {
    [[ -f $prefix/lib/libjpeg.a && -f $prefix/.libjpeg-turbo.stamp &&
        -f $prefix/lib/libfreetype.a && -f $prefix/.freetype.stamp ]]
}
built && exit 0
# One build at a time per prefix; a waiting caller then finds it done.
exec 9>"$prefix/.web-deps.lock"
flock 9
built && exit 0

src_dir=$prefix/src
log=$prefix/web-deps.log
# Debian's emscripten finds Debian's acorn (for its JavaScript optimiser) here.
export NODE_PATH=/usr/share/nodejs
# CMake runs its probes (the size of size_t, …) under Node, and a probe that
# fails to run would be read as a size (9, Node's exit for a bad option):
# emcmake's emulator passes an option Node 20 refuses, and Node 20's fetch
# cannot load emscripten's .wasm from a path.
node_emulator="/usr/bin/node;--no-experimental-fetch"

# shellcheck source=deps.sh
source "$repo_root/scripts/lib/deps.sh"
# shellcheck source=deb-src.sh
source "$repo_root/scripts/lib/deb-src.sh"
mkdir -p "$src_dir"
: >"$log"

has_source_index() {
    local name
    for name in "${libraries[@]}"; do
        # Not grep -q: apt-cache would die of the closed pipe, and pipefail
        # would count that as no index.
        apt-cache showsrc "$name" 2>/dev/null | grep '^Package:' >/dev/null || return 1
    done
}

# --- apt: the packages, a deb-src entry and its index --------------------------
step "install ${zelvato_web_build_packages[*]}" zelvato_require "${zelvato_web_build_packages[@]}"
if ! has_source_index; then
    ensure_deb_src
    step "apt-get update" zelvato_apt update
fi
has_source_index || fail "no source index for ${libraries[*]} after adding deb-src"

# source_tree NAME: prints the one extracted tree of source package NAME under
# src_dir, fetching it afresh unless exactly one complete tree is there.
source_tree() {
    local name=$1 trees
    shopt -s nullglob
    trees=("$src_dir/$name"/"$name"-*/CMakeLists.txt)
    if ((${#trees[@]} != 1)); then
        rm -rf "${src_dir:?}/$name"
        mkdir -p "$src_dir/$name"
        # As root, apt downloads as the unprivileged _apt user, which cannot
        # write into a root-owned build folder; download as root there instead.
        local apt_opts=()
        [[ $(id -u) -ne 0 ]] || apt_opts=(-o APT::Sandbox::User=root)
        (cd "$src_dir/$name" && step "apt-get source $name" apt-get "${apt_opts[@]}" source "$name")
        trees=("$src_dir/$name"/"$name"-*/CMakeLists.txt)
        ((${#trees[@]} == 1)) || fail "apt-get source did not leave one $name tree in $src_dir/$name"
    fi
    shopt -u nullglob
    dirname "${trees[0]}"
}

# build NAME CMAKE_OPTIONS...: configures, builds and installs one library.
build() {
    local name=$1 tree
    shift
    tree=$(source_tree "$name")
    local build_dir=$prefix/build/$name
    rm -rf "$build_dir"
    step "configure $name" emcmake cmake -S "$tree" -B "$build_dir" -G "Unix Makefiles" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_INSTALL_LIBDIR:PATH=lib \
        -DCMAKE_INSTALL_INCLUDEDIR:PATH=include \
        -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$node_emulator" \
        "$@"
    if [[ $name == libjpeg-turbo ]]; then
        grep -q '^#define SIZEOF_SIZE_T  4$' "$build_dir/jconfigint.h" ||
            fail "the probe of size_t under Node did not give 4 (wasm32)"
    fi
    step "build $name" cmake --build "$build_dir" --parallel "$(nproc)"
    step "install $name" cmake --install "$build_dir"
    echo "$name $(basename "$tree" | sed "s/^$name-//")" >"$prefix/.$name.stamp"
}

build libjpeg-turbo \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF \
    -DWITH_SIMD=OFF -DREQUIRE_SIMD=OFF
# The scene's font is a TrueType outline font: none of FreeType's optional
# companions (compressed fonts, PNG glyphs, HarfBuzz, Brotli) is wanted.
build freetype \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

for f in include/jpeglib.h include/jconfig.h include/jmorecfg.h include/jerror.h lib/libjpeg.a \
    include/freetype2/ft2build.h lib/libfreetype.a; do
    [[ -f $prefix/$f ]] || fail "missing $prefix/$f after install"
done
