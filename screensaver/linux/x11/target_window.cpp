#include "screensaver/linux/x11/target_window.h"

#include <cstdio>
#include <string>

#include "hosts/x11/monitors.h"
#include "hosts/x11/x_connection.h"
#include "screensaver/linux/x11/window_icon.h"

namespace zelvato::x11 {

using program::DrawMode;
using program::kDefaultWindowSize;
using program::Options;
using program::ParseWindowId;
using program::WindowSize;

namespace {

// What a run reads from someone else's window: it must not take the input
// (only one client may select button presses), only follow it.
constexpr long kForeignEvents = ExposureMask | StructureNotifyMask | VisibilityChangeMask;
constexpr long kOwnEvents = kForeignEvents | KeyPressMask;
constexpr long kFullScreenEvents = kOwnEvents | ButtonPressMask | PointerMotionMask | EnterWindowMask;

std::string Hex(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

WindowInfo Existing(Display* display, Window window, const std::string& named_by) {
    const auto info = QueryWindow(display, window);
    if (!info) {
        throw XFailure("no window " + Hex(window) + " (" + named_by + ") on display " + DisplayString(display));
    }
    XSelectInput(display, window, kForeignEvents);
    return *info;
}

// XSCREENSAVER_WINDOW as XScreenSaver writes it, read by the rule of
// --window-id: decimal or 0x hexadecimal, no sign.
Window ParseWindowVariable(const char* text) {
    const auto id = ParseWindowId(text);
    if (!id) {
        throw XFailure(std::string("XSCREENSAVER_WINDOW is not a window id (decimal or 0x hexadecimal): '") + text +
                       "'");
    }
    return *id;
}

TargetWindow Mapped(Display* display, Window window) {
    XMapRaised(display, window);
    const auto info = QueryWindow(display, window);
    if (!info) throw XFailure("the window just made is gone");
    return {*info, true};
}

}  // namespace

TargetWindow OpenTargetWindow(Display* display, const Options& options, const char* xscreensaver_window) {
    switch (options.mode) {
        case DrawMode::Root:
            if (xscreensaver_window != nullptr && *xscreensaver_window != '\0') {
                return {Existing(display, ParseWindowVariable(xscreensaver_window), "XSCREENSAVER_WINDOW"), false};
            }
            return {Existing(display, DefaultRootWindow(display), "the root window"), false};
        case DrawMode::Background:
            // X's desktop background is the root window itself.
            return {Existing(display, DefaultRootWindow(display), "the root window"), false};
        case DrawMode::WindowId:
            return {Existing(display, options.window_id, "--window-id"), false};
        case DrawMode::FullScreen: {
            const Window window = CreateFullScreenWindow(display, "Zelvato");
            XSelectInput(display, window, kFullScreenEvents);
            // The screen's size is followed through the root's notices, its
            // monitors through RandR's.
            XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
            WatchMonitors(display);
            TargetWindow target = Mapped(display, window);
            // Another client holding the keyboard or the pointer (a menu left
            // open) keeps input from reaching the scene's watch; the run goes
            // on, and says so once.
            if (!GrabInput(display, window)) {
                std::fprintf(stderr,
                             "zelvato: another program holds the keyboard or the pointer; input outside "
                             "this window may not end the run\n");
            }
            return target;
        }
        case DrawMode::Window:
            break;
    }
    const WindowSize size = options.window_size.value_or(kDefaultWindowSize);
    const Window window = CreateTopLevelWindow(display, size.width, size.height, "Zelvato", "Zelvato");
    SetWindowIcon(display, window, NetWmIcon());
    XSelectInput(display, window, kOwnEvents);
    return Mapped(display, window);
}

}  // namespace zelvato::x11
