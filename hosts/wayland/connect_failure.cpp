#include "hosts/wayland/connect_failure.h"

#include <cstdlib>
#include <cstring>

namespace zelvato::wayland {

namespace {

constexpr const char* kNotReached = "cannot connect to the Wayland compositor: ";
constexpr const char* kNotUsable = "cannot use the Wayland compositor: ";
// What libwayland connects to when WAYLAND_DISPLAY is unset.
constexpr const char* kDefaultName = "wayland-0";

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// libwayland takes the whole value as a decimal number or not at all.
bool IsDescriptorNumber(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtol(text.c_str(), &end, 10);
    return *end == '\0';
}

std::string DisplayName(const ConnectEnvironment& environment) {
    if (!environment.wayland_display) return std::string("WAYLAND_DISPLAY unset, so ") + kDefaultName;
    return "WAYLAND_DISPLAY=" + *environment.wayland_display;
}

// What the connection went to: the socket's path and the variables that gave
// it, or the descriptor. Nothing when XDG_RUNTIME_DIR is needed and unusable,
// which `*runtime_problem` then says.
std::string Tried(const ConnectEnvironment& environment, std::string* runtime_problem) {
    if (environment.wayland_socket) return "WAYLAND_SOCKET=" + *environment.wayland_socket;
    const std::string name = environment.wayland_display.value_or(kDefaultName);
    if (!name.empty() && name[0] == '/') return name + " (WAYLAND_DISPLAY)";
    const std::optional<std::string>& runtime = environment.runtime_dir;
    if (!runtime || runtime->empty() || (*runtime)[0] != '/') {
        if (runtime_problem != nullptr) {
            *runtime_problem = !runtime          ? "XDG_RUNTIME_DIR is unset"
                               : runtime->empty() ? "XDG_RUNTIME_DIR is empty"
                                                  : "XDG_RUNTIME_DIR=" + *runtime + " is not an absolute path";
        }
        return DisplayName(environment);
    }
    return *runtime + "/" + name + " (" + DisplayName(environment) + " in $XDG_RUNTIME_DIR)";
}

}  // namespace

ConnectEnvironment ConnectEnvironment::OfProcess() {
    return {Variable("WAYLAND_DISPLAY"), Variable("WAYLAND_SOCKET"), Variable("XDG_RUNTIME_DIR")};
}

std::string ConnectFailure(const ConnectEnvironment& environment, int error) {
    std::string runtime_problem;
    const std::string tried = Tried(environment, &runtime_problem);
    std::string reason;
    if (!runtime_problem.empty()) {
        reason = runtime_problem;
    } else if (environment.wayland_socket && !IsDescriptorNumber(*environment.wayland_socket)) {
        reason = "not a valid descriptor";
    } else {
        reason = error != 0 ? std::strerror(error) : "no compositor answered";
    }
    return kNotReached + tried + ": " + reason;
}

std::string UnusableCompositor(const ConnectEnvironment& environment, const std::string& what) {
    return kNotUsable + Tried(environment, nullptr) + ": " + what;
}

}  // namespace zelvato::wayland
