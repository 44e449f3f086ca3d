// Why no display system was reached, as the Linux program tells it: one
// line per environment, naming the variable or socket that was tried and
// never a reason read from an errno that says nothing ("Success").
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "hosts/wayland/connect_failure.h"
#include "hosts/x11/x_connection.h"

namespace zelvato {
namespace {

using Value = std::optional<std::string>;
constexpr std::nullopt_t kUnset = std::nullopt;

struct WaylandCase {
    const char* name;
    Value wayland_display;
    Value wayland_socket;
    Value runtime_dir;
    int error;  // errno as wl_display_connect left it
    const char* line;
};

TEST(DisplayConnectFailure, WaylandEnvironments) {
    const WaylandCase cases[] = {
        {"missing socket", "wayland-1", kUnset, "/run/user/1000", ENOENT,
         "cannot connect to the Wayland compositor: /run/user/1000/wayland-1 (WAYLAND_DISPLAY=wayland-1 in "
         "$XDG_RUNTIME_DIR): No such file or directory"},
        {"unreadable runtime folder", "wayland-0", kUnset, "/run/user/1000", EACCES,
         "cannot connect to the Wayland compositor: /run/user/1000/wayland-0 (WAYLAND_DISPLAY=wayland-0 in "
         "$XDG_RUNTIME_DIR): Permission denied"},
        {"socket nobody listens on", "wayland-0", kUnset, "/tmp/r", ECONNREFUSED,
         "cannot connect to the Wayland compositor: /tmp/r/wayland-0 (WAYLAND_DISPLAY=wayland-0 in "
         "$XDG_RUNTIME_DIR): Connection refused"},
        {"default name", kUnset, kUnset, "/tmp/r", ENOENT,
         "cannot connect to the Wayland compositor: /tmp/r/wayland-0 (WAYLAND_DISPLAY unset, so wayland-0 in "
         "$XDG_RUNTIME_DIR): No such file or directory"},
        {"runtime folder unset", "wayland-0", kUnset, kUnset, ENOENT,
         "cannot connect to the Wayland compositor: WAYLAND_DISPLAY=wayland-0: XDG_RUNTIME_DIR is unset"},
        {"runtime folder empty", "wayland-0", kUnset, "", ENOENT,
         "cannot connect to the Wayland compositor: WAYLAND_DISPLAY=wayland-0: XDG_RUNTIME_DIR is empty"},
        {"runtime folder relative", kUnset, kUnset, "run", ENOENT,
         "cannot connect to the Wayland compositor: WAYLAND_DISPLAY unset, so wayland-0: XDG_RUNTIME_DIR=run is "
         "not an absolute path"},
        // An absolute name needs no runtime folder.
        {"absolute path", "/tmp/w/sock", kUnset, kUnset, ENOENT,
         "cannot connect to the Wayland compositor: /tmp/w/sock (WAYLAND_DISPLAY): No such file or directory"},
        // libwayland leaves errno at 0 for a value that is not a number.
        {"socket junk", kUnset, "junk", kUnset, 0,
         "cannot connect to the Wayland compositor: WAYLAND_SOCKET=junk: not a valid descriptor"},
        {"socket number with junk", "wayland-0", "12x", "/tmp/r", 0,
         "cannot connect to the Wayland compositor: WAYLAND_SOCKET=12x: not a valid descriptor"},
        {"socket empty", kUnset, "", kUnset, 0,
         "cannot connect to the Wayland compositor: WAYLAND_SOCKET=: not a valid descriptor"},
        // WAYLAND_SOCKET wins over WAYLAND_DISPLAY, as in libwayland.
        {"socket not open", "wayland-0", "77", "/tmp/r", EBADF,
         "cannot connect to the Wayland compositor: WAYLAND_SOCKET=77: Bad file descriptor"},
        {"no reason given", "wayland-0", kUnset, "/tmp/r", 0,
         "cannot connect to the Wayland compositor: /tmp/r/wayland-0 (WAYLAND_DISPLAY=wayland-0 in "
         "$XDG_RUNTIME_DIR): no compositor answered"},
    };
    for (const WaylandCase& c : cases) {
        const wayland::ConnectEnvironment environment{c.wayland_display, c.wayland_socket, c.runtime_dir};
        EXPECT_EQ(wayland::ConnectFailure(environment, c.error), c.line) << c.name;
    }
}

TEST(DisplayConnectFailure, CompositorReachedButUnusable) {
    const wayland::ConnectEnvironment socket{kUnset, "0", kUnset};
    EXPECT_EQ(wayland::UnusableCompositor(socket, "lost the connection to the Wayland compositor: Broken pipe"),
              "cannot use the Wayland compositor: WAYLAND_SOCKET=0: lost the connection to the Wayland compositor: "
              "Broken pipe");
    const wayland::ConnectEnvironment named{"wayland-1", kUnset, "/tmp/r"};
    EXPECT_EQ(wayland::UnusableCompositor(named, "it offers no wl_shm"),
              "cannot use the Wayland compositor: /tmp/r/wayland-1 (WAYLAND_DISPLAY=wayland-1 in $XDG_RUNTIME_DIR): "
              "it offers no wl_shm");
}

TEST(DisplayConnectFailure, X11Display) {
    const struct {
        const char* display;
        const char* line;
    } cases[] = {
        {nullptr, "no display is set (DISPLAY is unset): run it in an X session or set DISPLAY"},
        {"", "no display is set (DISPLAY is empty): run it in an X session or set DISPLAY"},
        {":999", "cannot open display ':999'"},
        {"remote:0.1", "cannot open display 'remote:0.1'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(x11::OpenFailure(c.display), c.line) << (c.display != nullptr ? c.display : "(unset)");
    }
}

}  // namespace
}  // namespace zelvato
