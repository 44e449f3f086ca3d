// Windows of an X11 program: looking up one that exists, making a top-level
// window or one over the whole screen, and the properties and grabs such
// windows need.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <span>
#include <string>

namespace zelvato::x11 {

struct WindowInfo {
    Window id = 0;
    int width = 0;
    int height = 0;
    Visual* visual = nullptr;
    int depth = 0;
};

// What the server knows of a window, or nothing when no such window exists.
std::optional<WindowInfo> QueryWindow(Display* display, Window window);

// Both kinds of window made here carry WM_CLASS, _NET_WM_PID and
// WM_CLIENT_MACHINE, and are made with the screen's default visual, or with
// its deepest TrueColor or DirectColor one when the default has no red,
// green and blue pixels to draw with (a depth-8 PseudoColor screen).
//
// An ordinary top-level window on the default screen: titled, resizable,
// named by WM_CLASS, closable by the window manager (WM_DELETE_WINDOW is
// taken; see DeleteWindowAtom). Not yet mapped.
Window CreateTopLevelWindow(Display* display, int width, int height, const std::string& title,
                            const std::string& class_name);

// A window over the whole default screen, above every other: override-
// redirect, so no window manager frames or moves it (a window manager that
// reads _NET_WM_STATE_FULLSCREEN is told so as well). Not yet mapped.
Window CreateFullScreenWindow(Display* display, const std::string& class_name);

// The atom of the window manager's close request, as a ClientMessage
// carries it.
Atom DeleteWindowAtom(Display* display);

// _NET_WM_ICON: one or more pictures, each width, height and then
// width x height 0xAARRGGBB values.
void SetWindowIcon(Display* display, Window window, std::span<const unsigned long> net_wm_icon);

// Shows no cursor over the window (true), or the inherited one (false).
void HideCursor(Display* display, Window window, bool hide);

// Takes the keyboard and the pointer to the window, as a screen saver must
// so that input anywhere reaches it; tries for about a second while another
// client holds them. True when both were taken.
bool GrabInput(Display* display, Window window);

}  // namespace zelvato::x11
