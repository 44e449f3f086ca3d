# shellcheck shell=bash
# A deb-src twin of the machine's own apt sources, so that `apt-get source`
# finds Debian's source packages wherever the binary ones come from. Sourced by
# the scripts that build a dependency from its source package
# (windows-deps.sh, web-deps.sh), which set `log` (their build's log file)
# first; with it come the steps they take, each logged there.

deb_src_name=zelvato-deb-src

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

# fail MESSAGE: the message, named for the script, and the log's last lines.
fail() {
    echo "$(basename "$0" .sh): $1 (log: $log)" >&2
    tail -n 40 "$log" >&2 || true
    exit 1
}

# step WHAT COMMAND...: runs the command into the log, failing with WHAT.
step() {
    local what=$1
    shift
    echo "== $what" >>"$log"
    "$@" >>"$log" 2>&1 || fail "$what failed"
}

# Prints a deb-src copy of every enabled "deb" entry in the one-line list
# format read on stdin.
deb_src_from_list() {
    sed -n -E 's/^[[:space:]]*deb([[:space:]]+)/deb-src\1/p'
}

# Prints a deb-src copy of every enabled stanza of deb822 files whose Types
# name "deb", keeping the other fields (continuation lines included).
deb_src_from_deb822() {
    awk '
        function flush() {
            if (n > 0 && has_deb && enabled)
                printf "%s%s\n", (printed++ ? "\n" : ""), para
            n = 0; para = ""; has_deb = 0; enabled = 1
        }
        BEGIN { enabled = 1 }
        /^[[:space:]]*$/ { flush(); next }
        /^#/ { next }
        {
            line = $0
            if (tolower(line) ~ /^types:/) {
                if ((" " substr(line, 7) " ") ~ /[[:space:]]deb[[:space:]]/) has_deb = 1
                line = "Types: deb-src"
            } else if (tolower(line) ~ /^enabled:[[:space:]]*no/) {
                enabled = 0
            }
            para = para (n++ ? "\n" : "") line
        }
        END { flush() }
    '
}


# Writes a deb-src twin of the machine's own binary sources unless one is
# already configured.
ensure_deb_src() {
    local d=/etc/apt/sources.list.d
    if grep -qsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list "$d"/*.list ||
        grep -qsiE '^types:.*deb-src' "$d"/*.sources; then
        return 0
    fi
    local tmp list_entries deb822_entries
    tmp=$(mktemp -d)
    list_entries=$(cat /etc/apt/sources.list "$d"/*.list 2>/dev/null | deb_src_from_list || true)
    deb822_entries=""
    local f
    for f in "$d"/*.sources; do
        [[ -f $f ]] || continue
        local entries
        entries=$(deb_src_from_deb822 <"$f")
        if [[ -n $entries ]]; then
            deb822_entries+="${deb822_entries:+$'\n\n'}$entries"
        fi
    done
    [[ -n $list_entries || -n $deb822_entries ]] || fail "no deb entry in the apt sources to derive deb-src from"
    if [[ -n $list_entries ]]; then
        printf '%s\n' "$list_entries" >"$tmp/$deb_src_name.list"
        "${sudo_cmd[@]}" install -m 0644 "$tmp/$deb_src_name.list" "$d/$deb_src_name.list"
    fi
    if [[ -n $deb822_entries ]]; then
        printf '%s\n' "$deb822_entries" >"$tmp/$deb_src_name.sources"
        "${sudo_cmd[@]}" install -m 0644 "$tmp/$deb_src_name.sources" "$d/$deb_src_name.sources"
    fi
    rm -rf "$tmp"
}
