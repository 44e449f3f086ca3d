// Ends a proxy the way its version allows: by its release (or destroy)
// request where the version the object was bound at has it, else by
// destroying the proxy alone, which sends nothing. A request the compositor
// does not know of that version would be a protocol error.
#pragma once

#include <wayland-client.h>

#include <cstdint>

namespace zelvato::wayland {

template <typename Proxy>
void ReleaseAsVersionAllows(Proxy* proxy, std::uint32_t since, void (*release)(Proxy*)) {
    auto* base = reinterpret_cast<wl_proxy*>(proxy);
    if (wl_proxy_get_version(base) >= since) {
        release(proxy);
    } else {
        wl_proxy_destroy(base);
    }
}

}  // namespace zelvato::wayland
