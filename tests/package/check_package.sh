#!/usr/bin/env bash
# What ships, checked as a distribution would check it.
#
#   check_package.sh deb DEB BUILD_DIR SOURCE_DIR
#       lintian reports no error and no warning (an override must say why),
#       and no hardening-* tag at any level; the changelog's latest entry is
#       the package's version; the packed program names no folder of the
#       machine that built it (the source and build folders).
#   check_package.sh windows DIST_DIR BUILD_DIR SOURCE_DIR
#       the same for the programs of the Windows distribution folder.
set -uo pipefail

if (($# != 4)) || [[ $1 != deb && $1 != windows ]]; then
    echo "usage: $0 deb DEB BUILD_DIR SOURCE_DIR | windows DIST_DIR BUILD_DIR SOURCE_DIR" >&2
    exit 2
fi
mode=$1 artefact=$2 build_dir=$(cd "$3" && pwd -P) source_dir=$(cd "$4" && pwd -P)
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The machine's folders a program must not carry: the source and build
# folders as given and as resolved, and the user's home when the build
# lies in it.
build_paths=("$source_dir" "$build_dir" "$3" "$4")
[[ -n ${HOME:-} && $HOME != / && $source_dir == "$HOME"/* ]] && build_paths+=("$HOME")
no_build_paths() {  # program
    local found path
    for path in "${build_paths[@]}"; do
        path=${path%/}
        [[ $path == /* ]] || continue
        found=$(strings -a "$1" | grep -F -- "$path" | head -n 3)
        if [[ -n $found ]]; then
            fail "$(basename "$1") carries the build machine's folder $path: $found"
        else
            echo "ok: $(basename "$1") names no $path"
        fi
    done
}

case $mode in
    deb)
        [[ -f $artefact ]] || { echo "FAIL: no package $artefact (the normal build makes it)"; exit 1; }
        command -v lintian >/dev/null || { echo "FAIL: lintian is missing (scripts/test installs it)"; exit 1; }
        # -I: the informational tags too, where lintian reports hardening.
        # --fail-on none: its own status then says only whether it could check.
        lintian -I --fail-on none --tag-display-limit 0 "$artefact" >"$work/lintian" 2>"$work/lintian.err" ||
            { cat "$work/lintian.err"; fail "lintian could not check $artefact"; }
        cat "$work/lintian"
        if grep -E '^[EW]: ' "$work/lintian" >"$work/bad"; then
            fail "lintian reports errors or warnings:"
            cat "$work/bad"
        fi
        if grep -E '^[A-Z]: [^ ]+: hardening-' "$work/lintian" >"$work/hardening"; then
            fail "the program is not built with the distribution's hardening flags:"
            cat "$work/hardening"
        fi
        grep -q . "$work/lintian" || echo "ok: lintian -I reports nothing"

        dpkg-deb -x "$artefact" "$work/root"
        version=$(dpkg-deb -f "$artefact" Version)
        latest=$(zcat "$work/root/usr/share/doc/zelvato/changelog.gz" 2>/dev/null | sed -n '1s/^zelvato (\([^)]*\)).*/\1/p')
        if [[ $latest == "$version" ]]; then
            echo "ok: the changelog's latest entry is $version"
        else
            fail "the changelog's latest entry is [$latest], the package's version $version"
        fi
        no_build_paths "$work/root/usr/libexec/xscreensaver/zelvato"
        ;;
    windows)
        for program in Zelvato.scr ZelvatoSetUp.exe; do
            [[ -f $artefact/$program ]] || { fail "no $program in $artefact"; continue; }
            no_build_paths "$artefact/$program"
        done
        ;;
esac

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
