# shellcheck shell=bash
# How every script builds: zelvato_build PRESET [TARGET...] fetches what the
# preset needs and no package ships (the Wayland protocols for the native
# presets, the libraries built with the cross compiler or emscripten for the
# windows and web presets), configures the preset and builds it (only the
# targets named, when some are). Their output goes to
# build/configure-PRESET.log and build/build-PRESET.log; a failure shows its
# errors (else the log's end) on stderr, names the log and returns 1. Sourced, from the top of the
# source tree.

zelvato_build() {
    local preset=$1
    shift
    local targets=()
    (($# == 0)) || targets=(--target "$@")
    mkdir -p build
    case $preset in
        linux | linux-asan) scripts/lib/wayland-protocols.sh build/wayland-protocols ;;
        windows) scripts/lib/windows-deps.sh build/windows-deps ;;
        web) scripts/lib/web-deps.sh build/web-deps ;;
    esac
    cmake --preset "$preset" >"build/configure-$preset.log" 2>&1 || {
        tail -n 40 "build/configure-$preset.log" >&2
        return 1
    }
    cmake --build --preset "$preset" "${targets[@]}" -j "$(nproc)" >"build/build-$preset.log" 2>&1 || {
        grep -E -A8 'error:|Error [0-9]|CMake Error' "build/build-$preset.log" | head -n 80 >&2 ||
            tail -n 40 "build/build-$preset.log" >&2
        echo "the $preset build failed; its whole log: build/build-$preset.log" >&2
        return 1
    }
}
