#!/usr/bin/python3
"""GNOME's IdleMonitor as mutter offers it on the session bus, with the
user's comings and goings driven by the test: BecomeIdle fires every idle
watch (the user has been idle longer than any of their delays), BecomeActive
fires every user-active watch and drops it, as mutter's fire once. As in
mutter, WatchFired goes to the connection that added the watch alone."""

import dbus
import dbus.lowlevel
import dbus.service

import fake_bus

NAME = "org.gnome.Mutter.IdleMonitor"
PATH = "/org/gnome/Mutter/IdleMonitor/Core"


class IdleMonitor(dbus.service.Object):
    def __init__(self, bus, silent):
        super().__init__(bus, PATH)
        self.bus = bus
        self.silent = silent
        self.next_id = 1
        self.idle_watches = {}  # id: (owner, delay ms)
        self.active_watches = {}  # id: owner

    def add(self, table, value):
        watch = self.next_id
        self.next_id += 1
        table[watch] = value
        return dbus.UInt32(watch)

    def fire(self, watch, owner):
        message = dbus.lowlevel.SignalMessage(PATH, NAME, "WatchFired")
        message.append(dbus.UInt32(watch), signature="u")
        message.set_destination(owner)
        self.bus.send_message(message)

    @dbus.service.method(NAME, in_signature="", out_signature="t", async_callbacks=("reply", "fail"))
    def GetIdletime(self, reply, fail):
        if not self.silent:
            reply(dbus.UInt64(0))

    @dbus.service.method(NAME, in_signature="t", out_signature="u", sender_keyword="sender")
    def AddIdleWatch(self, interval, sender):
        return self.add(self.idle_watches, (sender, int(interval)))

    @dbus.service.method(NAME, in_signature="", out_signature="u", sender_keyword="sender")
    def AddUserActiveWatch(self, sender):
        return self.add(self.active_watches, sender)

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def RemoveWatch(self, watch):
        self.idle_watches.pop(watch, None)
        self.active_watches.pop(watch, None)

    @dbus.service.method(fake_bus.CONTROL, in_signature="", out_signature="")
    def BecomeIdle(self):
        for watch, (owner, _) in sorted(self.idle_watches.items()):
            self.fire(watch, owner)

    @dbus.service.method(fake_bus.CONTROL, in_signature="", out_signature="")
    def BecomeActive(self):
        fired, self.active_watches = self.active_watches, {}
        for watch, owner in sorted(fired.items()):
            self.fire(watch, owner)

    @dbus.service.method(fake_bus.CONTROL, in_signature="", out_signature="at")
    def IdleWatchDelays(self):
        return dbus.Array([delay for _, delay in self.idle_watches.values()], signature="t")

    @dbus.service.method(fake_bus.CONTROL, in_signature="", out_signature="u")
    def ActiveWatchCount(self):
        return dbus.UInt32(len(self.active_watches))


if __name__ == "__main__":
    fake_bus.serve(NAME, __doc__, lambda bus, options: IdleMonitor(bus, options.silent), fake_bus.silent_option)
