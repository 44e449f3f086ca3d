#include "hosts/wayland/outputs.h"

#include <wayland-client.h>

#include <algorithm>

#include "hosts/wayland/protocols/xdg-output-client.h"
#include "hosts/wayland/release.h"

namespace zelvato::wayland {

namespace {

Output& Of(void* data) { return *static_cast<Output*>(data); }

const wl_output_listener kOutputListener = {
    .geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                   int32_t) {},
    .mode =
        [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
            if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
            Of(data).mode_width = width;
            Of(data).mode_height = height;
        },
    .done =
        [](void* data, wl_output*) {
            Output& o = Of(data);
            o.owner->Done(o);
        },
    .scale = [](void* data, wl_output*, int32_t factor) { Of(data).scale = std::max(1, factor); },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

const zxdg_output_v1_listener kXdgOutputListener = {
    .logical_position = [](void*, zxdg_output_v1*, int32_t, int32_t) {},
    .logical_size =
        [](void* data, zxdg_output_v1*, int32_t width, int32_t height) {
            Of(data).logical_width = width;
            Of(data).logical_height = height;
        },
    // Since version 3 the output's own done closes each change.
    .done = [](void*, zxdg_output_v1*) {},
    .name = [](void* data, zxdg_output_v1*, const char* name) { Of(data).name = name; },
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

void Release(Output& o) {
    if (o.xdg_output != nullptr) zxdg_output_v1_destroy(o.xdg_output);
    ReleaseAsVersionAllows(o.output, WL_OUTPUT_RELEASE_SINCE_VERSION, wl_output_release);
}

}  // namespace

Outputs::~Outputs() {
    for (auto& o : outputs_) Release(*o);
    if (xdg_manager_ != nullptr) zxdg_output_manager_v1_destroy(xdg_manager_);
}

void Outputs::SetXdgOutputManager(zxdg_output_manager_v1* manager) {
    xdg_manager_ = manager;
    // Outputs bound before the manager get their names and sizes now.
    for (auto& o : outputs_) WatchXdg(*o);
}

void Outputs::Add(wl_output* output, std::uint32_t global) {
    auto entry = std::make_unique<Output>();
    entry->global = global;
    entry->output = output;
    entry->owner = this;
    wl_output_add_listener(output, &kOutputListener, entry.get());
    WatchXdg(*entry);
    outputs_.push_back(std::move(entry));
}

void Outputs::WatchXdg(Output& o) {
    if (xdg_manager_ == nullptr || o.xdg_output != nullptr) return;
    o.xdg_output = zxdg_output_manager_v1_get_xdg_output(xdg_manager_, o.output);
    zxdg_output_v1_add_listener(o.xdg_output, &kXdgOutputListener, &o);
}

void Outputs::Done(Output& o) {
    o.ready = true;
    if (on_ready) on_ready(o);
}

bool Outputs::Remove(std::uint32_t global) {
    const auto it = std::find_if(outputs_.begin(), outputs_.end(), [&](const auto& o) { return o->global == global; });
    if (it == outputs_.end()) return false;
    if ((*it)->ready && on_gone) on_gone(**it);
    Release(**it);
    outputs_.erase(it);
    return true;
}

const Output* Outputs::Find(const wl_output* output) const {
    for (const auto& o : outputs_) {
        if (o->output == output) return o.get();
    }
    return nullptr;
}

}  // namespace zelvato::wayland
