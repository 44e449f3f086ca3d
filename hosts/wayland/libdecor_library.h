// libdecor, opened while the program runs rather than linked: only a window
// on a compositor that draws no frames (GNOME's mutter) needs it, so the
// screen saver, and windows on compositors that draw their own frames,
// neither load it nor need it installed. libdecor in turn loads the plugin
// that draws (Debian's cairo plugin draws frames like GNOME's own). One
// context per connection, made before its frames and ended after them.
#pragma once

#include <memory>
#include <string>

struct libdecor;
struct wl_display;

namespace zelvato::wayland {

struct LibdecorApi;

class Libdecor {
public:
    // A context on `display`; null when the library cannot be opened or
    // lacks a function, with the reason in `failure`.
    static std::unique_ptr<Libdecor> Open(wl_display* display, std::string& failure);
    ~Libdecor();
    Libdecor(const Libdecor&) = delete;
    Libdecor& operator=(const Libdecor&) = delete;

    const LibdecorApi& Api() const { return *api_; }
    libdecor* Context() const { return context_; }

private:
    Libdecor(void* library, std::unique_ptr<LibdecorApi> api, wl_display* display);

    void* library_;
    std::unique_ptr<LibdecorApi> api_;
    libdecor* context_ = nullptr;
};

}  // namespace zelvato::wayland
