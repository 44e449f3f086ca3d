#include "screensaver/linux/idle/idle_sources.h"

#include <utility>

#include "hosts/wayland/idle_notifier.h"
#include "hosts/x11/idle_time.h"
#include "hosts/x11/other_saver.h"
#include "screensaver/linux/idle/bus_idle.h"

namespace zelvato::program {

namespace {

ChosenSource Chosen(std::unique_ptr<posix::IdleSource> source) { return {std::move(source), {}}; }

ChosenSource OnX11(std::uint32_t delay_ms);

ChosenSource OnWayland(std::uint32_t delay_ms, bool x11_next) {
    std::string why_not_wayland;
    auto compositor = wayland::WaylandDisplay::Connect();
    if (!compositor) {
        // The scene would show through X11 then (XWayland), and so is watched.
        if (x11_next) return OnX11(delay_ms);
        why_not_wayland = compositor.failure;
    } else if (auto notifier =
                   wayland::IdleNotifier::Open(std::move(compositor.connection), delay_ms, why_not_wayland)) {
        return Chosen(std::move(notifier));
    }
    // GNOME: no idle protocol in any version, its IdleMonitor instead.
    std::string why_not_gnome;
    if (auto gnome = OpenMutterIdle(delay_ms, why_not_gnome)) return Chosen(std::move(gnome));
    return {nullptr, "--idle has no idle source: " + why_not_wayland + ", and " + why_not_gnome};
}

ChosenSource OnX11(std::uint32_t delay_ms) {
    auto server = x11::XConnection::Open("zelvato");
    if (!server) return {nullptr, server.failure};
    if (const auto other = x11::RunningScreenSaver(server.connection->Get())) {
        return {nullptr, *other + " runs on this display already and starts its screen savers (zelvato --root is " +
                             "its display mode); --idle is for desktops without one"};
    }
    std::string why_not_gnome;
    if (auto gnome = OpenMutterIdle(delay_ms, why_not_gnome)) return Chosen(std::move(gnome));
    std::string why_not_x;
    if (auto x = x11::IdleTime::Open(std::move(server.connection), delay_ms, why_not_x)) return Chosen(std::move(x));
    return {nullptr, "--idle has no idle source: " + why_not_gnome + ", and " + why_not_x};
}

}  // namespace

ChosenSource OpenIdleSource(const Options& options, std::uint32_t delay_ms, bool wayland_session) {
    // The source belongs to the display system the scene will show on
    // (BackendsToTry's first).
    const std::vector<Backend> backends = BackendsToTry(options, wayland_session);
    if (backends.front() == Backend::X11) return OnX11(delay_ms);
    return OnWayland(delay_ms, backends.size() > 1);
}

}  // namespace zelvato::program
