# shellcheck shell=bash
# The Debian packages the project builds and tests with, installed when
# missing (one apt-get update first). Sourced by scripts/run and scripts/test.

# What building the native programs needs (the linux preset also builds
# the tests' programs, and reads the end-to-end cases from their Python
# harnesses, which import numpy): scripts/run installs these.
zelvato_build_packages=(
    build-essential cmake pkg-config
    libjpeg62-turbo-dev libpng-dev libfreetype-dev libfontconfig-dev
    googletest libgtest-dev
    fonts-ipafont-gothic fonts-dejavu-core
    python3 python3-pil python3-numpy
    libx11-dev libxext-dev libxrandr-dev libxtst-dev libxfixes-dev
    libwayland-dev libwayland-bin wayland-protocols plasma-wayland-protocols libxkbcommon-dev
    libdecor-0-dev libsystemd-dev
    x11-utils dpkg-dev fakeroot
)
# And what running every native test and benchmark needs besides.
zelvato_native_packages=(
    "${zelvato_build_packages[@]}"
    libbenchmark-dev lintian
    xvfb xauth x11-xserver-utils xdotool xscreensaver
    xserver-xorg-core xserver-xorg-video-dummy
    # The Wayland tests: the compositors (sway with XWayland and swayidle,
    # weston for one without layer shell, mutter nested on an Xvfb and KWin
    # nested in sway, each in a D-Bus session of its own), screenshots and
    # keys, and the window frames libdecor draws where mutter draws none
    # (the program opens libdecor at run time; its plugin draws).
    sway swayidle xwayland weston grim wtype
    mutter kwin-wayland dbus libdecor-0-plugin-1-cairo imagemagick
    # systemd-analyze checks the package's user unit.
    systemd
    # The idle watcher's D-Bus tests: buses of their own, and fake desktop
    # services (logind, IdleMonitor, KDE's policy agent) in Python.
    dbus-daemon python3-dbus python3-gi
)
# The page: emscripten and Node build it (scripts/lib/web-deps.sh builds its
# libraries from Debian's sources), fonttools cuts its font down to the
# scene's glyphs, gzip and brotli precompress its files, Pillow draws its
# icon; Chromium with chromedriver and Firefox ESR (through Marionette) test it.
zelvato_web_build_packages=(
    cmake make dpkg-dev emscripten nodejs fonts-ipafont-gothic python3
    fonttools brotli python3-pil
)
zelvato_web_packages=(
    "${zelvato_web_build_packages[@]}"
    chromium chromium-driver python3-selenium python3-numpy firefox-esr
)
zelvato_windows_packages=(
    mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    wine wine64 fonts-wine xvfb xauth dpkg-dev nasm
    xdotool x11-utils zip locales
    xserver-xorg-core xserver-xorg-video-dummy
)

# zelvato_apt ARGS...: apt-get as root (through sudo when needed), without
# questions, waiting for another apt to finish.
zelvato_apt() {
    local sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -qq "$@"
}

# zelvato_require PACKAGE...: installs whichever are not installed yet.
zelvato_require() {
    local p missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
    done
    ((${#missing[@]} == 0)) && return 0
    echo "zelvato: installing ${missing[*]}" >&2
    zelvato_apt update >/dev/null || return 1
    zelvato_apt install -y --no-install-recommends "${missing[@]}" >/dev/null
}
