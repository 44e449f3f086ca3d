// The line that tells why no Wayland compositor was reached: which variable
// or socket was tried and what went wrong. Free of libwayland, so that every
// environment is tested as a table.
#pragma once

#include <optional>
#include <string>

namespace zelvato::wayland {

// The variables wl_display_connect(NULL) reads; nothing for one unset.
struct ConnectEnvironment {
    std::optional<std::string> wayland_display;
    std::optional<std::string> wayland_socket;
    std::optional<std::string> runtime_dir;

    static ConnectEnvironment OfProcess();
};

// Why wl_display_connect failed, its errno being `error`. libwayland reads
// WAYLAND_SOCKET first (a descriptor number), else the socket
// WAYLAND_DISPLAY names (wayland-0 when unset), in XDG_RUNTIME_DIR unless
// the name is an absolute path; the line names what was tried in that
// order. A junk WAYLAND_SOCKET leaves errno at 0, so the reason is never
// read from errno where it says nothing.
std::string ConnectFailure(const ConnectEnvironment& environment, int error);

// Why a compositor reached through `environment` could not be used after
// all (it closed the connection, or offers too little): `what` says it.
std::string UnusableCompositor(const ConnectEnvironment& environment, const std::string& what);

}  // namespace zelvato::wayland
