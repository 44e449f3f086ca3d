"""The Debian package as the end-to-end harnesses install it: the .deb the
normal build made, installed with dpkg into a scratch root of its own (the
machine stays as it was), and what is left there after dpkg -r."""

import glob
import os
import subprocess

from e2e_common import check, log

VERSION_DEB = "zelvato_*_amd64.deb"


def deb_file(build):
    debs = sorted(glob.glob(os.path.join(build, "dist", VERSION_DEB)))
    check(debs, "no %s in %s/dist: the normal build makes it" % (VERSION_DEB, build))
    return debs[-1]


def dpkg(root, *args):
    command = ["dpkg", "--root=" + root, "--force-depends", "--force-not-root", *args]
    if os.geteuid() != 0:
        command = ["fakeroot", *command]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
    log("dpkg %s: %s" % (" ".join(args), result.stdout.strip()[-500:]))
    check(result.returncode == 0, "dpkg %s failed" % " ".join(args))
    return result.stdout


def empty_root(root):
    """A root with an empty dpkg database; its admin folder."""
    admin = os.path.join(root, "var", "lib", "dpkg")
    for sub in ("info", "updates", "triggers"):
        os.makedirs(os.path.join(admin, sub), exist_ok=True)
    for name in ("status", "available"):
        open(os.path.join(admin, name), "w").close()
    return admin


def files_under(root, leave_out):
    found = []
    for dirpath, dirnames, filenames in os.walk(root):
        for name in filenames + [d for d in dirnames if os.path.islink(os.path.join(dirpath, d))]:
            path = os.path.join(dirpath, name)
            if not path.startswith(leave_out):
                found.append(os.path.relpath(path, root))
    return sorted(found)
