#!/usr/bin/python3
"""logind as far as a screen saver reads it, for a bus of a test's own
(logind itself cannot run there): the manager's BlockInhibited,
GetSession, GetSessionByPID and PrepareForSleep, and one session with its
Id, LockedHint, Lock and Unlock. The test changes them through the control
interface, as inhibitors, lockers and suspends would.

--session-by says how the session is found: pid (GetSessionByPID answers
for the caller's own process), id (GetSession answers for --session-id, as
XDG_SESSION_ID names it), auto (only /org/freedesktop/login1/session/auto,
which stands for the caller's session), none (no session at all)."""

import dbus
import dbus.service

import fake_bus

NAME = "org.freedesktop.login1"
PATH = "/org/freedesktop/login1"
MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"


def escaped(session_id):
    """The object path's last part for an id, escaped as logind does."""
    return "".join(c if c.isalpha() or (c.isdigit() and i > 0) else "_%02x" % ord(c)
                   for i, c in enumerate(session_id))


class Session(fake_bus.PropertiesObject):
    def __init__(self, bus, path, session_id):
        super().__init__(bus, path, {SESSION: {"Id": dbus.String(session_id), "LockedHint": dbus.Boolean(False)}})

    @dbus.service.signal(SESSION, signature="")
    def Lock(self):
        pass

    @dbus.service.signal(SESSION, signature="")
    def Unlock(self):
        pass


class Manager(fake_bus.PropertiesObject):
    def __init__(self, bus, session_by, session_id):
        super().__init__(bus, PATH, {MANAGER: {"BlockInhibited": dbus.String("")}})
        self.bus = bus
        self.session_by = session_by
        self.session_id = session_id
        self.session_path = "%s/session/%s" % (PATH, escaped(session_id))
        self.session = Session(bus, self.session_path, session_id)
        # The caller's session under its other name, only where the test
        # asks that this be the way to it.
        self.auto = Session(bus, PATH + "/session/auto", session_id) if session_by == "auto" else None

    @dbus.service.method(MANAGER, in_signature="u", out_signature="o", sender_keyword="sender")
    def GetSessionByPID(self, pid, sender):
        caller = self.bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "GetConnectionUnixProcessID", "s", (sender,))
        if self.session_by != "pid" or pid != caller:
            raise dbus.exceptions.DBusException("PID %d does not belong to any known session" % pid,
                                                name="org.freedesktop.login1.NoSessionForPID")
        return dbus.ObjectPath(self.session_path)

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o")
    def GetSession(self, session_id):
        if self.session_by == "none" or session_id != self.session_id:
            raise dbus.exceptions.DBusException("No session '%s' known" % session_id,
                                                name="org.freedesktop.login1.NoSuchSession")
        return dbus.ObjectPath(self.session_path)

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForSleep(self, sleeping):
        pass

    @dbus.service.method(fake_bus.CONTROL, in_signature="s", out_signature="")
    def SetBlockInhibited(self, blocked):
        self.properties[MANAGER]["BlockInhibited"] = dbus.String(blocked)

    @dbus.service.method(fake_bus.CONTROL, in_signature="b", out_signature="")
    def Sleep(self, sleeping):
        self.PrepareForSleep(sleeping)

    @dbus.service.method(fake_bus.CONTROL, in_signature="", out_signature="")
    def LockSession(self):
        self.session.Lock()

    @dbus.service.method(fake_bus.CONTROL, in_signature="", out_signature="")
    def UnlockSession(self):
        self.session.Unlock()

    @dbus.service.method(fake_bus.CONTROL, in_signature="b", out_signature="")
    def SetLockedHint(self, locked):
        self.session.change(SESSION, "LockedHint", dbus.Boolean(locked))


def arguments(parser):
    parser.add_argument("--session-by", choices=("pid", "id", "auto", "none"), default="pid")
    parser.add_argument("--session-id", default="7")
    parser.add_argument("--locked", action="store_true", help="the session is locked from the start")


def make(bus, options):
    manager = Manager(bus, options.session_by, options.session_id)
    manager.session.properties[SESSION]["LockedHint"] = dbus.Boolean(options.locked)
    return manager


if __name__ == "__main__":
    fake_bus.serve(NAME, __doc__, make, arguments)
