#!/usr/bin/python3
"""The end-to-end cases of ZelvatoSetUp.exe under Wine, each a case_ function
(../e2e_common.py: CTest reads them from here). run_case.sh gives them a
private Wine prefix of their own, one case at a time, and a private Xvfb
(1280x1024).

The installer runs as a Japanese user's Windows would run it, from
distribution folders made here whose every file says which release it
belongs to, so that each copy can be traced to its source. installer_probe (a
Windows helper) finds its windows and message boxes, reads their texts,
styles and placement and presses their buttons; the X screen gives the
pixels and xdotool real input. Everything the installer copies into the
prefix's Windows directory is removed again after each case (only those
files), so the cases repeat and follow each other in any order."""

import os
import re
import shutil
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from e2e_common import NO_SERVER, Failure, ScreenShots, absolute_paths, check, log, needs, run_main, xvfb  # noqa: E402

SCREEN = (1280, 1024)
PICTURES = ["tenbo%d.jpg" % i for i in range(6)] + ["Hito%d.bmp" % i for i in range(5)]
FORM = "TForm1"
TITLE = "Zelvatoのインストール"
MESSAGE_TITLE = "ZelvatoSetUp"
INSTALL = "インストール"
CANCEL = "キャンセル"
# Texts as the probe writes them: CR and LF as \r and \n.
SUCCESS_TEXT = ("Zelvatoをインストールしました。\\r「コントロールパネル」－「画面」－「スクリーンセーバー」で\\r"
                "「Zelvato」 を設定してください。")
FAILURE_TEXT = "Zelvatoのインストールに失敗しました。"
LABEL_TEXT = "Zelvatoの\\rインストールを開始します。\\r「インストール」ボタンを押してください。"
# What Windows itself provides; the installer needs nothing else.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "ole32.dll", "advapi32.dll", "msvcrt.dll",
               "comctl32.dll", "version.dll"}


class Probe:
    """One answer of installer_probe: its exit status, its key=value lines."""

    def __init__(self, rc, text):
        self.rc = rc
        self.text = text
        self.lines = text.splitlines()

    def field(self, key, default=""):
        for line in self.lines:
            name, sep, value = line.partition("=")
            if sep and name == key:
                return value
        return default

    def controls(self, cls):
        """The controls of a class, in the window's order: {rect, buttontype, text}."""
        found = []
        for line in self.lines:
            m = re.match(r"^control class=(\S+) id=\S+ rect=(\S+) .* buttontype=(\d+) text=(.*)$", line)
            if m and m.group(1) == cls:
                found.append({"rect": tuple(int(v) for v in m.group(2).split(",")), "buttontype": int(m.group(3)),
                              "text": m.group(4)})
        return found


class Env(ScreenShots):
    def __init__(self, args):
        self.work, self.source, self.setup_exe, self.probe_exe = absolute_paths(args, "setup", "probe")
        self.prefix = os.environ["WINEPREFIX"]
        self.windir = os.path.join(self.prefix, "drive_c", "windows")
        self.screen_size = SCREEN
        self.setup = None
        self.cleanups = []
        check(os.path.isdir(self.windir), "no Windows directory in " + self.prefix)
        self.wine_env = self.japanese_user()
        self.configure_prefix()
        self.remove_installed()

    def japanese_user(self):
        """A Japanese user's Wine: the locale is compiled into a folder beside
        the cases' (no change to the system), so Wine picks its Japanese fonts
        and code page. Only the Wine processes get it."""
        locale_dir = os.path.join(os.path.dirname(self.work), "locale")
        compiled = os.path.join(locale_dir, "ja_JP.UTF-8")
        if not os.path.isdir(compiled):
            os.makedirs(locale_dir, exist_ok=True)
            if subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", compiled], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=120).returncode != 0:
                shutil.rmtree(compiled, ignore_errors=True)
        environment = dict(os.environ)
        if os.path.isdir(compiled):
            environment.update(LOCPATH=locale_dir, LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")
        else:
            log("no Japanese locale: running in C.UTF-8")
            environment.update(LANG="C.UTF-8", LC_ALL="C.UTF-8")
        return environment

    def wine(self, *args, timeout=120):
        return subprocess.run(["wine", *args], env=self.wine_env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=timeout).returncode

    def configure_prefix(self):
        """As on Windows, .txt files open in Notepad; and Wine draws the window
        frames itself, so screenshots show the title bar without a window
        manager. Set once in the prefix."""
        stamp = os.path.join(self.prefix, ".zelvato-installer-e2e")
        if os.path.exists(stamp):
            return
        check(self.wine("reg", "add", "HKCR\\.txt", "/ve", "/d", "txtfile", "/f") == 0 and
              self.wine("reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Decorated", "/d", "N", "/f") == 0,
              "cannot configure the Wine prefix " + self.prefix)
        subprocess.run(["wineserver", "-w"], timeout=120)
        open(stamp, "w").close()

    def winpath(self, path):
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def probe(self, *args, timeout=120):
        result = subprocess.run(["wine", self.probe_exe, *[str(a) for a in args]], env=self.wine_env,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=timeout)
        answer = Probe(result.returncode, result.stdout.decode("utf-8", "replace"))
        log("probe %s -> %d\n%s" % (" ".join(str(a) for a in args), answer.rc, answer.text.rstrip()))
        return answer

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *[str(a) for a in args]], stdout=subprocess.PIPE, text=True, timeout=30)

    # --- the installer's run ---------------------------------------------------

    def start_setup(self, path):
        """Starts the installer (a Unix path, or a Windows one) as the user
        would, by opening it."""
        check(self.setup is None, "the installer is started while the last run has not ended")
        log("start " + path)
        with open(os.path.join(self.work, "setup.log"), "ab") as out:
            self.setup = subprocess.Popen(["wine", path], env=self.wine_env, stdout=out, stderr=subprocess.STDOUT)

    def expect_setup_ended(self, what):
        """The installer ends by itself (bounded) with exit status 0."""
        try:
            rc = self.setup.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure("%s: the installer did not end" % what)
        self.setup = None
        check(rc == 0, "%s: the installer ended with %s, not 0" % (what, rc))

    def finish(self):
        if self.setup is not None and self.setup.poll() is None:
            self.setup.kill()
            self.setup.wait(timeout=10)
        for cleanup in reversed(self.cleanups):
            try:
                cleanup()
            except (OSError, subprocess.SubprocessError) as error:
                log("clean-up failed: %s" % error)
        self.remove_installed()

    # --- the Windows directory ------------------------------------------------

    def installed(self, name):
        path = os.path.join(self.windir, name)
        if not os.path.isfile(path):
            return None
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().rstrip("\n")

    def remove_installed(self):
        """What the installer may have copied, and the file a case puts in the
        data folder's way; nothing else."""
        data = os.path.join(self.windir, "ZelvatoData")
        for path in [os.path.join(self.windir, "Zelvato.scr")] + [os.path.join(data, p) for p in PICTURES]:
            if os.path.isfile(path):
                os.remove(path)
        if os.path.isdir(data):
            try:
                os.rmdir(data)
            except OSError:
                pass
        elif os.path.isfile(data):
            os.remove(data)

    def expect_clean_windows_dir(self, what):
        left = [n for n in os.listdir(self.windir) if n.startswith("Zelvato")]
        check(not left, "%s: the Windows directory holds Zelvato files: %s" % (what, left))


def make_distribution(env, name, release, with_saver=True, left_out=None):
    """A distribution folder: the installer, a readme, the screen saver and the
    eleven pictures, each file saying its release."""
    folder = os.path.join(env.work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "ZelvatoData"))
    shutil.copy2(env.setup_exe, os.path.join(folder, "ZelvatoSetUp.exe"))
    with open(os.path.join(folder, "ReadMe.txt"), "wb") as f:
        f.write(("Zelvato %s\r\nReadMe\r\n" % release).encode())
    if with_saver:
        with open(os.path.join(folder, "Zelvato.scr"), "w") as f:
            f.write("screen saver %s\n" % release)
    for picture in PICTURES:
        if picture != left_out:
            with open(os.path.join(folder, "ZelvatoData", picture), "w") as f:
                f.write("%s %s\n" % (picture, release))
    return folder


def count_colour(pixels, rect, colour):
    """Pixels of a colour (each channel within 40, for smoothed text) in a
    rectangle of a screenshot."""
    x, y, w, h = rect
    part = pixels[y:y + h, x:x + w].astype(int)
    return int((np.abs(part - np.array(colour)).max(axis=2) <= 40).sum())


def describe_window(env, what):
    answer = env.probe("window", FORM, 60000)
    check(answer.rc == 0, "%s: no installer window" % what)
    return answer


def install_and_read_message(env, what, expected_text):
    """Presses Install and reads the message box that follows (left up)."""
    describe_window(env, what)
    check(env.probe("click", FORM, INSTALL).rc == 0, "%s: cannot press Install" % what)
    msg = env.probe("message", MESSAGE_TITLE, 60000, 0)
    check(msg.rc == 0, "%s: no message box" % what)
    check(msg.field("title") == MESSAGE_TITLE, "%s: the message is titled %r" % (what, msg.field("title")))
    check(msg.field("text") == expected_text, "%s: the message says %r, not %r" % (what, msg.field("text"),
                                                                                    expected_text))
    check(msg.field("buttons") == "OK;", "%s: the message's buttons are %r, not one OK" % (what, msg.field("buttons")))
    check(msg.field("icons") == "0", "%s: the message shows an icon" % what)
    check((msg.field("owner_class"), msg.field("owner_enabled")) == (FORM, "0"),
          "%s: the message is not modal to the installer (owner %s, enabled %s)"
          % (what, msg.field("owner_class"), msg.field("owner_enabled")))


def dismiss_message(env):
    env.probe("message", MESSAGE_TITLE, 10000, 1)


def expect_window_closes(env, what):
    check(env.probe("gone", FORM, 30000).rc == 0, "%s: the installer's window is still open" % what)


def expect_installed(env, what, saver_release, picture_release):
    saver = env.installed("Zelvato.scr")
    check(saver == "screen saver " + saver_release, "%s: Zelvato.scr in the Windows directory holds %r, not %s's"
          % (what, saver, saver_release))
    expect_pictures(env, what, picture_release)
    check(not os.path.exists(os.path.join(env.windir, "ReadMe.txt")), "%s: the readme was copied" % what)


def expect_pictures(env, what, release, one=None, one_content=None):
    """Each installed picture holds "NAME RELEASE", except `one`, which holds
    one_content, or is absent when that is None."""
    for picture in PICTURES:
        held = env.installed(os.path.join("ZelvatoData", picture))
        want = one_content if picture == one else "%s %s" % (picture, release)
        check(held == want, "%s: ZelvatoData/%s holds %r, not %r" % (what, picture, held, want))


def readme_shown(env, what, expected_edit_text):
    """The readme opens in Notepad, read from the distribution folder."""
    notepad = env.probe("find-title", "ReadMe.txt", 60000)
    check(notepad.rc == 0, "%s: the readme was not opened" % what)
    check(notepad.field("edit") == expected_edit_text, "%s: the readme opened shows %r, not %r"
          % (what, notepad.field("edit"), expected_edit_text))
    env.probe("close-title", "ReadMe.txt")


def expect_failure_ends(env, what):
    """After the failure message: dismissed, the window closes, nothing is opened."""
    dismiss_message(env)
    expect_window_closes(env, what)
    env.expect_setup_ended(what)
    opened = env.probe("find-title", "ReadMe.txt", 3000).rc == 0
    if opened:
        env.probe("close-title", "ReadMe.txt")
    check(not opened, "%s: a readme was opened" % what)


def objdump(path):
    return subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], stdout=subprocess.PIPE, check=True,
                          timeout=60, text=True).stdout


# --- the cases -----------------------------------------------------------------

@needs(server=NO_SERVER)
def case_binary(env):
    """The program file: its manifest asks for administrator rights, it carries
    its icon and version information, needs no DLL beyond Windows' own, is a
    GUI program, and is built for ASLR (high-entropy) and DEP."""
    res = env.probe("resources", env.winpath(env.setup_exe))
    check(res.rc == 0, "the probe could not read the resources")
    check(res.field("execution_level") == "requireAdministrator",
          "the execution level is %r" % res.field("execution_level"))
    check(res.field("version.ProductName") == "Zelvato", "the product name is %r" % res.field("version.ProductName"))
    check(res.field("version.OriginalFilename") == "ZelvatoSetUp.exe",
          "the original file name is %r" % res.field("version.OriginalFilename"))
    with open(os.path.join(env.source, "CMakeLists.txt")) as f:
        version = re.search(r"^project\(Zelvato VERSION ([0-9.]+)", f.read(), re.M).group(1)
    check(res.field("version.FileVersion") == version, "the file version is %r, not %s"
          % (res.field("version.FileVersion"), version))
    check(res.field("icon") == "1", "ZelvatoSetUp.exe carries no icon")
    out = objdump(env.setup_exe)
    dlls = sorted({d.lower() for d in re.findall(r"DLL Name: (\S+)", out)})
    log("imports: " + ", ".join(dlls))
    check(dlls and not set(dlls) - SYSTEM_DLLS, "ZelvatoSetUp.exe imports %s" % sorted(set(dlls) - SYSTEM_DLLS))
    check(re.search(r"^Subsystem\s+00000002", out, re.M), "ZelvatoSetUp.exe is not a Windows GUI program")
    for flag in ("HIGH_ENTROPY_VA", "DYNAMIC_BASE", "NX_COMPAT"):
        check(re.search(r"^\s+%s$" % flag, out, re.M), "ZelvatoSetUp.exe is not built with %s" % flag)


def case_window(env):
    """The window as it opens: title, frame, size, the label and the two
    buttons where they belong, the tab order and focus, centred on the screen,
    blue with white text and green captions. Cancel, clicked with the mouse,
    closes it and copies nothing."""
    dist = make_distribution(env, "配布 Zelvato", "1.0")
    env.start_setup(os.path.join(dist, "ZelvatoSetUp.exe"))
    win = describe_window(env, "window")
    check(win.field("title") == TITLE, "the title is %r" % win.field("title"))
    check(win.field("caption") == "1 sysmenu=1 minimizebox=1 maximizebox=0 thickframe=0",
          "the frame is not a single fixed one with system menu and minimise box: caption=%s" % win.field("caption"))
    check(win.field("client") == "319x122", "the client size at 96 dpi is %s, not 319x122" % win.field("client"))
    labels = win.controls("Static")
    check(len(labels) == 1 and labels[0]["text"] == LABEL_TEXT, "the label is %s" % labels)
    check(labels[0]["rect"][:2] == (8, 8), "the label is at %s, not 8,8" % (labels[0]["rect"],))
    buttons = win.controls("Button")
    check([b["text"] for b in buttons] == [INSTALL, CANCEL], "the buttons are %s" % [b["text"] for b in buttons])
    install, cancel = buttons
    check(install["rect"] == (48, 72, 81, 33) and cancel["rect"] == (160, 72, 81, 33),
          "the buttons are at %s and %s, not 48,72 and 160,72, 81x33" % (install["rect"], cancel["rect"]))
    check(install["buttontype"] != 1 and cancel["buttontype"] != 1, "a button is a default push button")
    check(win.field("default") == "0", "the window has a default button: %s" % win.field("default"))
    check(win.field("tab") == "%s;%s;" % (INSTALL, CANCEL), "the tab order is %r" % win.field("tab"))
    check(win.field("focus") == INSTALL, "the focus is on %r" % win.field("focus"))
    ol, ot, ow, oh = (int(v) for v in win.field("outer").split(","))
    sw, sh = (int(v) for v in win.field("screen").split("x"))
    check(abs(2 * ol + ow - sw) <= 2 and abs(2 * ot + oh - sh) <= 2,
          "the window is not centred: outer %d,%d %dx%d on %dx%d" % (ol, ot, ow, oh, sw, sh))
    found = env.xdotool("search", "--name", "^%s$" % TITLE).stdout.split()
    check(found, "xdotool finds no X window titled %s" % TITLE)

    pixels = env.shot("window")
    cx, cy = (int(v) for v in win.field("client_origin").split(","))
    blue = count_colour(pixels, (cx + 250, cy + 110, 60, 10), (0, 0, 255))
    check(blue == 600, "the background is not blue: %d of 600 pixels" % blue)
    white = count_colour(pixels, (cx + 8, cy + 8, 200, 40), (255, 255, 255))
    check(white > 100, "the label's text is not white: %d pixels" % white)
    green = count_colour(pixels, (cx + 48, cy + 72, 81, 33), (0, 128, 0))
    check(green > 30, "the caption on Install is not green: %d pixels" % green)

    bl, bt, bw, bh = cancel["rect"]
    env.xdotool("mousemove", cx + bl + bw // 2, cy + bt + bh // 2, "click", 1)
    expect_window_closes(env, "Cancel")
    env.expect_setup_ended("Cancel")
    env.expect_clean_windows_dir("after Cancel")


def case_keyboard(env):
    """Tab walks Install, Cancel; Escape does nothing (there is no cancel
    button); Enter presses the focused button, here Cancel, and nothing is
    copied."""
    dist = make_distribution(env, "配布 Zelvato", "1.0")
    env.start_setup(os.path.join(dist, "ZelvatoSetUp.exe"))
    describe_window(env, "keyboard")
    found = env.xdotool("search", "--name", "^%s$" % TITLE).stdout.split()
    check(found, "xdotool finds no X window titled %s" % TITLE)
    check(env.xdotool("windowfocus", "--sync", found[0]).returncode == 0, "cannot focus the installer's window")

    def focus_after(*keys):
        env.xdotool("key", "--delay", 100, *keys)
        time.sleep(0.5)
        return env.probe("window", FORM, 10000).field("focus")

    for keys, expected in ((["Tab"], CANCEL), (["Tab"], INSTALL), (["shift+Tab"], CANCEL), (["Escape"], CANCEL)):
        focus = focus_after(*keys)
        check(focus == expected, "after %s the focus is on %r, not %r" % (" ".join(keys), focus, expected))
    env.xdotool("key", "Return")
    expect_window_closes(env, "Enter on Cancel")
    env.expect_setup_ended("Enter on Cancel")
    env.expect_clean_windows_dir("after Enter on Cancel")


def case_close(env):
    """Closing from the title bar (the system's close request) copies nothing."""
    dist = make_distribution(env, "配布 Zelvato", "1.0")
    env.start_setup(os.path.join(dist, "ZelvatoSetUp.exe"))
    describe_window(env, "close")
    check(env.probe("close-title", TITLE).field("closed") == "1", "no close request could be sent")
    expect_window_closes(env, "close")
    env.expect_setup_ended("close")
    env.expect_clean_windows_dir("after closing")


def case_install(env):
    """Install copies the screen saver and the eleven pictures into the Windows
    directory before it reports success; the readme opens from the
    distribution folder once the message is dismissed, and is not copied.
    Installed again from a newer distribution, the screen saver is replaced
    and the pictures already there are kept."""
    dist = make_distribution(env, "配布 Zelvato", "1.0")
    env.start_setup(os.path.join(dist, "ZelvatoSetUp.exe"))
    install_and_read_message(env, "install", SUCCESS_TEXT)
    env.shot("installed")
    expect_installed(env, "install", "1.0", "1.0")
    check(env.probe("find-title", "ReadMe.txt", 0).rc != 0, "the readme opened before the message was dismissed")
    dismiss_message(env)
    readme_shown(env, "install", "Zelvato 1.0\\r\\nReadMe\\r\\n")
    expect_window_closes(env, "install")
    env.expect_setup_ended("install")

    dist = make_distribution(env, "配布 Zelvato", "2.0")
    env.start_setup(os.path.join(dist, "ZelvatoSetUp.exe"))
    install_and_read_message(env, "reinstall", SUCCESS_TEXT)
    expect_installed(env, "reinstall", "2.0", "1.0")
    dismiss_message(env)
    readme_shown(env, "reinstall", "Zelvato 2.0\\r\\nReadMe\\r\\n")
    env.expect_setup_ended("reinstall")


def case_no_saver(env):
    """A distribution without Zelvato.scr: the pictures are copied all the
    same, the failure is reported and nothing is opened."""
    dist = make_distribution(env, "no-saver", "3.0", with_saver=False)
    env.start_setup(os.path.join(dist, "ZelvatoSetUp.exe"))
    install_and_read_message(env, "no saver", FAILURE_TEXT)
    env.shot("failed")
    check(env.installed("Zelvato.scr") is None, "a Zelvato.scr was installed")
    expect_pictures(env, "no saver", "3.0")
    expect_failure_ends(env, "no saver")


def case_missing_picture(env):
    """A picture missing from the distribution: the screen saver and the other
    ten pictures are copied, but a screen saver without all its pictures does
    not work, so the failure is reported and the readme stays closed."""
    dist = make_distribution(env, "no-picture", "5.0", left_out="tenbo3.jpg")
    env.start_setup(os.path.join(dist, "ZelvatoSetUp.exe"))
    install_and_read_message(env, "missing picture", FAILURE_TEXT)
    check(env.installed("Zelvato.scr") == "screen saver 5.0", "Zelvato.scr was not copied all the same")
    expect_pictures(env, "missing picture", "5.0", "tenbo3.jpg", None)
    expect_failure_ends(env, "missing picture")


def case_missing_picture_kept(env):
    """The same distribution where the user's own tenbo3.jpg is installed
    already: that picture is kept, all eleven are there, and the installation
    succeeds."""
    dist = make_distribution(env, "no-picture", "5.0", left_out="tenbo3.jpg")
    os.makedirs(os.path.join(env.windir, "ZelvatoData"), exist_ok=True)
    with open(os.path.join(env.windir, "ZelvatoData", "tenbo3.jpg"), "w") as f:
        f.write("my own tenbo3\n")
    env.start_setup(os.path.join(dist, "ZelvatoSetUp.exe"))
    install_and_read_message(env, "own picture kept", SUCCESS_TEXT)
    check(env.installed("Zelvato.scr") == "screen saver 5.0", "Zelvato.scr was not copied")
    expect_pictures(env, "own picture kept", "5.0", "tenbo3.jpg", "my own tenbo3")
    dismiss_message(env)
    readme_shown(env, "own picture kept", "Zelvato 5.0\\r\\nReadMe\\r\\n")
    expect_window_closes(env, "own picture kept")
    env.expect_setup_ended("own picture kept")


def case_data_folder_blocked(env):
    """A file named ZelvatoData in the Windows directory: the data folder
    cannot be made, no picture can be installed, and the failure is reported;
    the file is left as it was."""
    dist = make_distribution(env, "配布 Zelvato", "6.0")
    with open(os.path.join(env.windir, "ZelvatoData"), "w") as f:
        f.write("not a folder\n")
    env.start_setup(os.path.join(dist, "ZelvatoSetUp.exe"))
    install_and_read_message(env, "data folder blocked", FAILURE_TEXT)
    check(env.installed("ZelvatoData") == "not a folder", "the file ZelvatoData changed")
    check(env.installed("Zelvato.scr") == "screen saver 6.0", "Zelvato.scr was not copied all the same")
    expect_failure_ends(env, "data folder blocked")


def case_drive_root(env):
    """An installer at the root of a drive (R: is the distribution folder)
    reads its files from that root."""
    dist = make_distribution(env, "drive-root", "4.0")
    drive = os.path.join(env.prefix, "dosdevices", "r:")
    if os.path.lexists(drive):
        os.remove(drive)
    os.symlink(dist, drive)
    env.cleanups.append(lambda: os.remove(drive))
    env.start_setup("R:\\ZelvatoSetUp.exe")
    install_and_read_message(env, "drive root", SUCCESS_TEXT)
    expect_installed(env, "drive root", "4.0", "4.0")
    dismiss_message(env)
    readme_shown(env, "drive root", "Zelvato 4.0\\r\\nReadMe\\r\\n")
    env.expect_setup_ended("drive root")


def set_screen_dpi(env, dpi, end_all=False):
    """Wine reads the density when its server starts: set between servers.
    end_all ends what still runs of the prefix first (a case that failed)."""
    if end_all:
        subprocess.run(["wineserver", "-k"], timeout=60)
    subprocess.run(["wineserver", "-w"], timeout=120)
    env.wine("reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")
    subprocess.run(["wineserver", "-w"], timeout=120)


def case_dpi144(env):
    """On a screen of 144 dots per inch the window and its controls are scaled
    by 1.5."""
    dist = make_distribution(env, "配布 Zelvato", "1.0")
    set_screen_dpi(env, 144)
    env.cleanups.append(lambda: set_screen_dpi(env, 96, end_all=True))
    env.start_setup(os.path.join(dist, "ZelvatoSetUp.exe"))
    win = describe_window(env, "144 dpi")
    check(win.field("client") == "479x183", "the client size at 144 dpi is %s, not 479x183" % win.field("client"))
    install = win.controls("Button")[0]
    check(install["rect"] == (72, 108, 122, 50), "Install is at %s, not 72,108 122x50" % (install["rect"],))
    env.shot("window-144dpi")
    env.probe("close-title", TITLE)
    env.expect_setup_ended("144 dpi")
    env.expect_clean_windows_dir("144 dpi")


if __name__ == "__main__":
    run_main(globals(), Env, ["setup", "probe"], xvfb("%dx%dx24" % SCREEN))
