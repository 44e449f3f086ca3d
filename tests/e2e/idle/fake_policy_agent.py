#!/usr/bin/python3
"""KDE PowerDevil's policy agent as far as a screen saver reads it:
HasInhibition(policies) is true while an inhibition holds any of those
policies (a screen-saver inhibitor holds ChangeScreenSettings, 4). The test
sets the policies held through the control interface."""

import dbus
import dbus.service

import fake_bus

NAME = "org.kde.Solid.PowerManagement.PolicyAgent"
PATH = "/org/kde/Solid/PowerManagement/PolicyAgent"


class PolicyAgent(dbus.service.Object):
    def __init__(self, bus, silent):
        super().__init__(bus, PATH)
        self.silent = silent
        self.held = 0

    @dbus.service.method(NAME, in_signature="u", out_signature="b", async_callbacks=("reply", "fail"))
    def HasInhibition(self, policies, reply, fail):
        if not self.silent:
            reply(dbus.Boolean(self.held & policies != 0))

    @dbus.service.method(fake_bus.CONTROL, in_signature="u", out_signature="")
    def SetHeldPolicies(self, policies):
        self.held = int(policies)


if __name__ == "__main__":
    fake_bus.serve(NAME, __doc__, lambda bus, options: PolicyAgent(bus, options.silent), fake_bus.silent_option)
