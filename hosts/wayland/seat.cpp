#include "hosts/wayland/seat.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

#include "hosts/wayland/release.h"

namespace zelvato::wayland {

namespace {

Seat& Of(void* data) { return *static_cast<Seat*>(data); }

}  // namespace

// The listeners, given the seat as their user data.
struct SeatEvents {
    static const wl_seat_listener seat;
    static const wl_keyboard_listener keyboard;
    static const wl_pointer_listener pointer;
};

Seat::Seat(wl_seat* seat, wl_compositor* compositor, wl_shm* shm, InputHandler& handler)
    : seat_(seat), compositor_(compositor), shm_(shm), handler_(handler), xkb_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    wl_seat_add_listener(seat_, &SeatEvents::seat, this);
}

Seat::~Seat() {
    if (cursor_surface_ != nullptr) wl_surface_destroy(cursor_surface_);
    if (cursor_theme_ != nullptr) wl_cursor_theme_destroy(cursor_theme_);
    if (keyboard_ != nullptr) ReleaseKeyboard();
    if (pointer_ != nullptr) ReleasePointer();
    ReleaseAsVersionAllows(seat_, WL_SEAT_RELEASE_SINCE_VERSION, wl_seat_release);
    if (state_ != nullptr) xkb_state_unref(state_);
    if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
    if (xkb_ != nullptr) xkb_context_unref(xkb_);
}

void Seat::Capabilities(std::uint32_t caps) {
    const bool has_keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool has_pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (has_keyboard && keyboard_ == nullptr) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &SeatEvents::keyboard, this);
    } else if (!has_keyboard && keyboard_ != nullptr) {
        ReleaseKeyboard();
    }
    if (has_pointer && pointer_ == nullptr) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &SeatEvents::pointer, this);
    } else if (!has_pointer && pointer_ != nullptr) {
        ReleasePointer();
    }
}

void Seat::ReleaseKeyboard() {
    ReleaseAsVersionAllows(keyboard_, WL_KEYBOARD_RELEASE_SINCE_VERSION, wl_keyboard_release);
    keyboard_ = nullptr;
    keyboard_focus_ = nullptr;
}

void Seat::ReleasePointer() {
    ReleaseAsVersionAllows(pointer_, WL_POINTER_RELEASE_SINCE_VERSION, wl_pointer_release);
    pointer_ = nullptr;
    pointer_focus_ = nullptr;
}

void Seat::Keymap(std::uint32_t format, int fd, std::uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || xkb_ == nullptr) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    // The keymap is text ending in a NUL within `size`; xkbcommon reads up
    // to its length and no further.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(xkb_, static_cast<const char*>(text), size - 1,
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (keymap == nullptr) return;
    if (state_ != nullptr) xkb_state_unref(state_);
    if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = xkb_state_new(keymap_);
}

void Seat::KeyPressed(std::uint32_t key) {
    // Evdev key codes are 8 less than XKB's. Without a keymap the key still
    // counts (the screen saver ends on any key), as no symbol.
    const std::uint32_t sym = state_ != nullptr ? xkb_state_key_get_one_sym(state_, key + 8) : XKB_KEY_NoSymbol;
    handler_.Key(keyboard_focus_, sym);
}

void Seat::ShowCursor(bool show) {
    if (hide_cursor_ == !show) return;
    hide_cursor_ = !show;
    if (pointer_ != nullptr && pointer_focus_ != nullptr) SetCursor(enter_serial_);
}

void Seat::SetCursor(std::uint32_t serial) {
    if (hide_cursor_) {
        wl_pointer_set_cursor(pointer_, serial, nullptr, 0, 0);
        return;
    }
    if (cursor_theme_ == nullptr) {
        // The user's theme (XCURSOR_THEME, XCURSOR_SIZE), loaded on first
        // need: a screen saver never shows one.
        const char* size = std::getenv("XCURSOR_SIZE");
        const int pixels = size != nullptr && std::atoi(size) > 0 ? std::atoi(size) : 24;
        cursor_theme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), pixels, shm_);
        if (cursor_theme_ == nullptr) return;
        cursor_surface_ = wl_compositor_create_surface(compositor_);
    }
    wl_cursor* arrow = wl_cursor_theme_get_cursor(cursor_theme_, "left_ptr");
    if (arrow == nullptr || arrow->image_count == 0) return;
    wl_cursor_image* image = arrow->images[0];
    wl_surface_attach(cursor_surface_, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage_buffer(cursor_surface_, 0, 0, static_cast<int32_t>(image->width),
                             static_cast<int32_t>(image->height));
    wl_surface_commit(cursor_surface_);
    wl_pointer_set_cursor(pointer_, serial, cursor_surface_, static_cast<int32_t>(image->hotspot_x),
                          static_cast<int32_t>(image->hotspot_y));
}

const wl_seat_listener SeatEvents::seat = {
    .capabilities = [](void* data, wl_seat*, uint32_t caps) { Of(data).Capabilities(caps); },
    .name = [](void*, wl_seat*, const char*) {},
};

const wl_keyboard_listener SeatEvents::keyboard = {
    .keymap = [](void* data, wl_keyboard*, uint32_t format, int32_t fd,
                 uint32_t size) { Of(data).Keymap(format, fd, size); },
    .enter = [](void* data, wl_keyboard*, uint32_t, wl_surface* surface,
                wl_array*) { Of(data).keyboard_focus_ = surface; },
    .leave =
        [](void* data, wl_keyboard*, uint32_t, wl_surface* surface) {
            if (Of(data).keyboard_focus_ == surface) Of(data).keyboard_focus_ = nullptr;
        },
    .key =
        [](void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
            if (state == WL_KEYBOARD_KEY_STATE_PRESSED) Of(data).KeyPressed(key);
        },
    .modifiers =
        [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
            if (Of(data).state_ != nullptr)
                xkb_state_update_mask(Of(data).state_, depressed, latched, locked, 0, 0, group);
        },
    .repeat_info = [](void*, wl_keyboard*, int32_t, int32_t) {},
};

const wl_pointer_listener SeatEvents::pointer = {
    .enter =
        [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
            Seat& s = Of(data);
            if (!s.handler_.Owns(surface)) {
                s.pointer_focus_ = nullptr;
                return;
            }
            s.pointer_focus_ = surface;
            s.enter_serial_ = serial;
            s.pointer_x_ = wl_fixed_to_double(x);
            s.pointer_y_ = wl_fixed_to_double(y);
            s.SetCursor(serial);
            // Where the pointer stands as the surface appears under it: the
            // first position, which no movement has made yet.
            s.handler_.Pointer(surface, s.pointer_x_, s.pointer_y_, false);
        },
    .leave =
        [](void* data, wl_pointer*, uint32_t, wl_surface* surface) {
            if (Of(data).pointer_focus_ == surface) Of(data).pointer_focus_ = nullptr;
        },
    .motion =
        [](void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
            Seat& s = Of(data);
            s.pointer_x_ = wl_fixed_to_double(x);
            s.pointer_y_ = wl_fixed_to_double(y);
            if (s.pointer_focus_ != nullptr) s.handler_.Pointer(s.pointer_focus_, s.pointer_x_, s.pointer_y_, false);
        },
    // Wheels come as axis events, never as buttons: any button pressed is
    // a press.
    .button =
        [](void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
            Seat& s = Of(data);
            if (state == WL_POINTER_BUTTON_STATE_PRESSED && s.pointer_focus_ != nullptr) {
                s.handler_.Pointer(s.pointer_focus_, s.pointer_x_, s.pointer_y_, true);
            }
        },
    .axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, uint32_t, int32_t) {},
};

}  // namespace zelvato::wayland
