"""What the fake desktop services share: each connects to the bus whose
address it is given, offers its objects, takes its well-known name, prints
"ready" on stdout once it answers, and runs until it is ended (SIGTERM) or
its bus goes away. Each also offers a control interface (CONTROL) on its
objects, through which a test makes it change state or send a signal, as
the real service would when something happens on the desktop."""

import argparse
import signal

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

CONTROL = "org.zelvato.TestControl"


class PropertiesObject(dbus.service.Object):
    """An object with org.freedesktop.DBus.Properties over a table
    {interface: {name: value}}, values typed as dbus-python types."""

    def __init__(self, bus, path, properties):
        super().__init__(bus, path)
        self.properties = properties

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        try:
            return self.properties[interface][name]
        except KeyError:
            raise dbus.exceptions.DBusException(
                "no property %s.%s" % (interface, name), name="org.freedesktop.DBus.Error.UnknownProperty")

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return dbus.Dictionary(self.properties.get(interface, {}), signature="sv")

    @dbus.service.signal(dbus.PROPERTIES_IFACE, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    def change(self, interface, name, value):
        self.properties[interface][name] = value
        self.PropertiesChanged(interface, dbus.Dictionary({name: value}, signature="sv"),
                               dbus.Array([], signature="s"))


def silent_option(parser):
    """--silent: a service that takes its name and never answers, as a hung
    one would not."""
    parser.add_argument("--silent", action="store_true", help="never answer a call")


def serve(name, description, make_objects, add_arguments=None):
    """Runs the service `name`: make_objects(bus, options) creates its
    objects (kept alive for the run), add_arguments(parser) adds its own
    command-line options beside --address."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--address", required=True, help="the bus to serve on")
    if add_arguments:
        add_arguments(parser)
    options = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(options.address)
    objects = make_objects(bus, options)
    bus.request_name(name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    bus.call_on_disconnection(lambda _: loop.quit())
    print("ready", flush=True)
    loop.run()
    del objects
