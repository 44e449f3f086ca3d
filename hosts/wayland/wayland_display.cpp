#include "hosts/wayland/wayland_display.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "hosts/wayland/connect_failure.h"
#include "hosts/wayland/layer_shell.h"
#include "hosts/wayland/protocols/ext-idle-notify-client.h"
#include "hosts/wayland/protocols/kde-idle-client.h"
#include "hosts/wayland/protocols/xdg-decoration-client.h"
#include "hosts/wayland/protocols/xdg-output-client.h"
#include "hosts/wayland/protocols/xdg-shell-client.h"
#include "hosts/wayland/release.h"

namespace zelvato::wayland {

namespace {

// The versions this client is written for; a compositor offering less of
// an optional global is used at its own version.
constexpr std::uint32_t kCompositorVersion = 4;  // wl_surface.damage_buffer
constexpr std::uint32_t kShmVersion = 1;
constexpr std::uint32_t kSeatVersion = 5;    // wl_keyboard.release, wl_pointer.release
constexpr std::uint32_t kOutputVersion = 3;  // wl_output.release
constexpr std::uint32_t kWmBaseVersion = 2;
constexpr std::uint32_t kXdgOutputVersion = 3;   // names; done through wl_output
constexpr std::uint32_t kLayerShellVersion = 4;  // the newest Debian 12 knows; all of it is understood
constexpr std::uint32_t kDecorationVersion = 1;
constexpr std::uint32_t kIdleVersion = 1;  // ext-idle-notify and KDE's idle alike

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
        std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

const xdg_wm_base_listener kWmBaseListener = {
    // A client that does not answer is taken for hung by the compositor.
    .ping = [](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

}  // namespace

struct RegistryEvents {
    static const wl_registry_listener listener;
};

const wl_registry_listener RegistryEvents::listener = {
    .global = [](void* data, wl_registry*, uint32_t name, const char* interface,
                 uint32_t version) { static_cast<WaylandDisplay*>(data)->Global(name, interface, version); },
    .global_remove = [](void* data, wl_registry*,
                        uint32_t name) { static_cast<WaylandDisplay*>(data)->GlobalRemove(name); },
};

ConnectionAttempt<WaylandDisplay> WaylandDisplay::Connect() {
    // libwayland's own messages would be second lines beside the one this
    // program tells of each failure (WAYLAND_DEBUG's log is not affected).
    wl_log_set_handler_client([](const char*, va_list) {});
    // Read before connecting: libwayland unsets WAYLAND_SOCKET once it is used.
    const ConnectEnvironment environment = ConnectEnvironment::OfProcess();
    errno = 0;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return ConnectionAttempt<WaylandDisplay>::Failed(ConnectFailure(environment, errno));
    std::unique_ptr<WaylandDisplay> self(new WaylandDisplay(display));
    try {
        self->registry_ = wl_display_get_registry(display);
        wl_registry_add_listener(self->registry_, &RegistryEvents::listener, self.get());
        // The globals, then what the outputs say of themselves.
        self->Roundtrip();
        self->Roundtrip();
    } catch (const WaylandFailure& failure) {
        return ConnectionAttempt<WaylandDisplay>::Failed(UnusableCompositor(environment, failure.what()));
    }
    if (self->compositor_ == nullptr || self->shm_ == nullptr) {
        return ConnectionAttempt<WaylandDisplay>::Failed(
            UnusableCompositor(environment, "it offers no wl_compositor (version 4) or no wl_shm"));
    }
    return {std::move(self), {}};
}

WaylandDisplay::WaylandDisplay(wl_display* display) : display_(display) {}

WaylandDisplay::~WaylandDisplay() {
    if (idle_notifier_ != nullptr) ext_idle_notifier_v1_destroy(idle_notifier_);
    // KDE's idle global has no destroy request: the proxy alone goes.
    if (kde_idle_ != nullptr) org_kde_kwin_idle_destroy(kde_idle_);
    if (decoration_manager_ != nullptr) zxdg_decoration_manager_v1_destroy(decoration_manager_);
    if (layer_shell_ != nullptr) {
        ReleaseAsVersionAllows(layer_shell_, ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION, zwlr_layer_shell_v1_destroy);
    }
    if (wm_base_ != nullptr) xdg_wm_base_destroy(wm_base_);
    if (shm_ != nullptr) wl_shm_destroy(shm_);
    if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    // Outputs are released before the connection closes.
    outputs_.reset();
    wl_display_disconnect(display_);
}

void WaylandDisplay::Global(std::uint32_t name, const char* interface, std::uint32_t version) {
    const std::string_view which(interface);
    if (which == wl_compositor_interface.name) {
        if (version >= kCompositorVersion) {
            compositor_ = Bind<wl_compositor>(registry_, name, &wl_compositor_interface, version, kCompositorVersion);
        }
    } else if (which == wl_shm_interface.name) {
        shm_ = Bind<wl_shm>(registry_, name, &wl_shm_interface, version, kShmVersion);
    } else if (which == wl_seat_interface.name && !seat_global_) {
        seat_global_.emplace(name, version);
    } else if (which == wl_output_interface.name) {
        outputs_->Add(Bind<wl_output>(registry_, name, &wl_output_interface, version, kOutputVersion), name);
    } else if (which == xdg_wm_base_interface.name) {
        wm_base_ = Bind<xdg_wm_base>(registry_, name, &xdg_wm_base_interface, version, kWmBaseVersion);
        xdg_wm_base_add_listener(wm_base_, &kWmBaseListener, nullptr);
    } else if (which == zxdg_output_manager_v1_interface.name) {
        outputs_->SetXdgOutputManager(Bind<zxdg_output_manager_v1>(registry_, name, &zxdg_output_manager_v1_interface,
                                                                   version, kXdgOutputVersion));
    } else if (which == zwlr_layer_shell_v1_interface.name) {
        layer_shell_ =
            Bind<zwlr_layer_shell_v1>(registry_, name, &zwlr_layer_shell_v1_interface, version, kLayerShellVersion);
    } else if (which == ext_idle_notifier_v1_interface.name) {
        idle_notifier_ =
            Bind<ext_idle_notifier_v1>(registry_, name, &ext_idle_notifier_v1_interface, version, kIdleVersion);
    } else if (which == org_kde_kwin_idle_interface.name) {
        kde_idle_ = Bind<org_kde_kwin_idle>(registry_, name, &org_kde_kwin_idle_interface, version, kIdleVersion);
    } else if (which == zxdg_decoration_manager_v1_interface.name) {
        decoration_manager_ = Bind<zxdg_decoration_manager_v1>(registry_, name, &zxdg_decoration_manager_v1_interface,
                                                               version, kDecorationVersion);
    }
}

void WaylandDisplay::GlobalRemove(std::uint32_t name) { outputs_->Remove(name); }

wl_seat* WaylandDisplay::BindSeat() {
    if (!seat_global_) return nullptr;
    return Bind<wl_seat>(registry_, seat_global_->first, &wl_seat_interface, seat_global_->second, kSeatVersion);
}

int WaylandDisplay::Fd() const { return wl_display_get_fd(display_); }

void WaylandDisplay::Fail() const {
    const int error = wl_display_get_error(display_);
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
        throw WaylandFailure(std::string("the Wayland compositor reported a protocol error: ") +
                             (interface != nullptr ? interface->name : "unknown interface") + "@" + std::to_string(id) +
                             ", code " + std::to_string(code));
    }
    throw WaylandFailure(std::string("lost the connection to the Wayland compositor: ") +
                         std::strerror(error != 0 ? error : EPIPE));
}

bool WaylandDisplay::Flush() {
    if (wl_display_flush(display_) >= 0) return true;
    if (errno != EAGAIN) Fail();
    return false;
}

bool WaylandDisplay::BeginRead() {
    if (wl_display_prepare_read(display_) == 0) return true;
    if (wl_display_dispatch_pending(display_) < 0) Fail();
    return false;
}

bool WaylandDisplay::FlushPrepared() {
    try {
        return Flush();
    } catch (const WaylandFailure&) {
        wl_display_cancel_read(display_);
        throw;
    }
}

void WaylandDisplay::EndRead(bool readable) {
    if (readable) {
        if (wl_display_read_events(display_) < 0) Fail();
    } else {
        wl_display_cancel_read(display_);
    }
    if (wl_display_dispatch_pending(display_) < 0) Fail();
}

void WaylandDisplay::Roundtrip() {
    if (wl_display_roundtrip(display_) < 0) Fail();
}

}  // namespace zelvato::wayland
