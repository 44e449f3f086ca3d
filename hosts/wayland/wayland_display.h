// The connection to a Wayland compositor and the globals a client of
// Zelvato's binds: the compositor, wl_shm, the seat, xdg-shell, xdg-output
// and, where the compositor offers them, wlr-layer-shell, xdg-decoration and
// an idle protocol (ext-idle-notify, KDE's idle).
// Each is bound at the lower of the compositor's version and the one this
// client is written for (all met by Debian 12's sway). A protocol error or a lost connection
// becomes a WaylandFailure with the line to tell.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "hosts/posix/connection_attempt.h"
#include "hosts/wayland/outputs.h"

struct ext_idle_notifier_v1;
struct org_kde_kwin_idle;
struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zxdg_decoration_manager_v1;

namespace zelvato::wayland {

class WaylandFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WaylandDisplay {
public:
    // Connects (WAYLAND_DISPLAY or WAYLAND_SOCKET, as libwayland reads
    // them) and learns the globals and the outputs. Fails, with the line
    // that says what was tried (connect_failure.h), when no compositor
    // answers, when it closes the connection before the globals are known,
    // or when it lacks what every client here needs (wl_compositor 4,
    // wl_shm): in each case another display system may still serve.
    static ConnectionAttempt<WaylandDisplay> Connect();
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    wl_display* Get() const { return display_; }
    int Fd() const;

    wl_compositor* Compositor() const { return compositor_; }
    wl_shm* Shm() const { return shm_; }
    xdg_wm_base* WmBase() const { return wm_base_; }
    zwlr_layer_shell_v1* LayerShell() const { return layer_shell_; }
    // Null where the compositor draws no window frames (GNOME).
    zxdg_decoration_manager_v1* DecorationManager() const { return decoration_manager_; }
    // The idle protocols (idle_notifier.h): null where not offered.
    ext_idle_notifier_v1* IdleNotifier() const { return idle_notifier_; }
    org_kde_kwin_idle* KdeIdle() const { return kde_idle_; }
    // The seat, bound now for its user (hosts/wayland/seat.h), who listens
    // to it from its first event on (its capabilities come once, at once);
    // null without one.
    wl_seat* BindSeat();
    Outputs& AllOutputs() { return *outputs_; }

    // Sends what was asked. False when the socket is full: the rest goes
    // once it can be written to (poll for POLLOUT). Throws WaylandFailure
    // when the connection failed.
    bool Flush();

    // A loop that waits on the connection itself reads the way libwayland
    // asks of it (wl_display_prepare_read): BeginRead handles what is queued
    // already and is false when there was something, which the loop looks
    // at before it sleeps; otherwise the connection is prepared for reading,
    // the loop flushes and polls, and EndRead must follow: it reads what
    // came (when `readable`) or gives the read up, then handles every event.
    // Each throws WaylandFailure when the connection failed (a prepared
    // read is given up first).
    bool BeginRead();
    bool FlushPrepared();
    void EndRead(bool readable);
    // Waits for the compositor to handle everything sent so far.
    void Roundtrip();

private:
    explicit WaylandDisplay(wl_display* display);
    friend struct RegistryEvents;
    void Global(std::uint32_t name, const char* interface, std::uint32_t version);
    void GlobalRemove(std::uint32_t name);
    [[noreturn]] void Fail() const;

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    // The first seat's global (a second, rare outside multi-seat set-ups,
    // would need a Seat of its own), bound by BindSeat.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> seat_global_;  // name, version
    xdg_wm_base* wm_base_ = nullptr;
    zwlr_layer_shell_v1* layer_shell_ = nullptr;
    zxdg_decoration_manager_v1* decoration_manager_ = nullptr;
    ext_idle_notifier_v1* idle_notifier_ = nullptr;
    org_kde_kwin_idle* kde_idle_ = nullptr;
    std::unique_ptr<Outputs> outputs_ = std::make_unique<Outputs>();
};

}  // namespace zelvato::wayland
