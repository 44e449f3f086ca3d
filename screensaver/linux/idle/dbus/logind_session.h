// Which logind session this program belongs to, as its object path: the
// session of its process, else the one XDG_SESSION_ID names, else the one
// logind picks for the caller (a user service runs outside any session;
// logind then gives the user's graphical one).
#pragma once

#include <systemd/sd-bus.h>

#include <optional>
#include <string>

namespace zelvato::program {

inline constexpr const char* kLogindService = "org.freedesktop.login1";
inline constexpr const char* kLogindPath = "/org/freedesktop/login1";
inline constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";
inline constexpr const char* kLogindSession = "org.freedesktop.login1.Session";

// Nothing when logind knows no session for this program. The path is the
// session's own, never ".../session/auto": signals come from the own path.
std::optional<std::string> FindLogindSession(sd_bus* system_bus);

}  // namespace zelvato::program
