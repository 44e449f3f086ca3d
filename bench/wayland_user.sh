# shellcheck shell=bash
# What the benchmarks on a headless sway share: the user they run as (the
# end-to-end tests' own as root, else the caller: sway refuses root), as
# `as_user` to put before a command, and a scratch folder with a private
# runtime folder of that user's. Sourced from the top of the source tree;
# sets user, as_user, scratch and runtime.
user=$(/usr/bin/python3 -c 'import sys; sys.path.insert(0, "tests/e2e"); import e2e_common; print(e2e_common.test_user() or "")')
as_user=()
[[ -z $user ]] || as_user=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --clear-groups)

scratch=$(mktemp -d /tmp/zelvato-bench-XXXXXX)
chmod 755 "$scratch"
runtime=$scratch/runtime
mkdir -m 700 "$runtime"
[[ -z $user ]] || chown "$user" "$runtime"
