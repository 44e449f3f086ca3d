// The seat's keyboard (key symbols through xkbcommon, from the keymap the
// compositor sends) and pointer (where it entered, moved and was pressed,
// in the coordinates of the surface under it), handed to one input handler.
// The cursor over the program's surfaces is the cursor theme's arrow
// (libwayland-cursor falls back to its own without one), or none while the
// screen saver hides it.
#pragma once

#include <cstdint>
#include <memory>

struct wl_compositor;
struct wl_cursor_theme;
struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace zelvato::wayland {

class InputHandler {
public:
    virtual ~InputHandler() = default;
    // Whether `surface` is one of the program's: the pointer over another
    // (a frame's title bar drawn by libdecor) is left to that surface's
    // owner, cursor and all.
    virtual bool Owns(wl_surface* surface) const = 0;
    // A key went down on `surface` (the one with the keyboard focus).
    virtual void Key(wl_surface* surface, std::uint32_t keysym) = 0;
    // The pointer entered, moved over or was pressed on `surface`, at (x, y)
    // in its coordinates. The wheel is no press.
    virtual void Pointer(wl_surface* surface, double x, double y, bool press) = 0;
};

class Seat {
public:
    // seat: bound at version 5 or less; compositor and shm make the
    // cursor's surface and pictures.
    Seat(wl_seat* seat, wl_compositor* compositor, wl_shm* shm, InputHandler& handler);
    ~Seat();
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;

    // Hides or shows the cursor over the program's surfaces: at once where
    // the pointer is over one, else as it enters one.
    void ShowCursor(bool show);

private:
    friend struct SeatEvents;
    void Capabilities(std::uint32_t caps);
    void ReleaseKeyboard();
    void ReleasePointer();
    void Keymap(std::uint32_t format, int fd, std::uint32_t size);
    void KeyPressed(std::uint32_t key);
    void SetCursor(std::uint32_t serial);

    wl_seat* seat_;
    wl_compositor* compositor_;
    wl_shm* shm_;
    InputHandler& handler_;
    bool hide_cursor_ = false;
    std::uint32_t enter_serial_ = 0;  // the pointer's last enter, which set_cursor names
    wl_cursor_theme* cursor_theme_ = nullptr;
    wl_surface* cursor_surface_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_surface* keyboard_focus_ = nullptr;
    wl_surface* pointer_focus_ = nullptr;
    double pointer_x_ = 0;
    double pointer_y_ = 0;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
};

}  // namespace zelvato::wayland
