#include "hosts/x11/x_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "hosts/x11/image_presenter.h"
#include "hosts/x11/x_errors.h"

namespace zelvato::x11 {

std::optional<WindowInfo> QueryWindow(Display* display, Window window) {
    XWindowAttributes attributes{};
    XErrorTrap trap(display);
    const Status status = XGetWindowAttributes(display, window, &attributes);
    if (trap.Failed() || status == 0) return std::nullopt;
    return WindowInfo{window, attributes.width, attributes.height, attributes.visual, attributes.depth};
}

namespace {

void SetNames(Display* display, Window window, const std::string& title, const std::string& class_name) {
    // WM_NAME for old window managers, _NET_WM_NAME in UTF-8 for the others.
    XStoreName(display, window, title.c_str());
    const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, net_wm_name, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    std::string instance = class_name;
    for (char& c : instance) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    XClassHint hint{instance.data(), const_cast<char*>(class_name.c_str())};
    XSetClassHint(display, window, &hint);
    // Which process owns the window, for window managers and tools that end
    // a stuck program (_NET_WM_PID means something with WM_CLIENT_MACHINE).
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        char* names[] = {host};
        XTextProperty machine{};
        if (XStringListToTextProperty(names, 1, &machine) != 0) {
            XSetWMClientMachine(display, window, &machine);
            XFree(machine.value);
        }
    }
    const long pid = getpid();
    const Atom net_wm_pid = XInternAtom(display, "_NET_WM_PID", False);
    XChangeProperty(display, window, net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
}

}  // namespace

namespace {

// The visual a window of the program's own is made with: the screen's
// default when its pixels are red, green and blue fields (nearly always);
// else the deepest TrueColor or DirectColor visual the screen has (a depth-8
// PseudoColor screen often offers a 3-3-2 TrueColor one); else the default,
// on which nothing can be drawn.
struct VisualChoice {
    Visual* visual;
    int depth;
    bool is_default;
};

VisualChoice ChooseVisual(Display* display) {
    const int screen = DefaultScreen(display);
    Visual* fallback = DefaultVisual(display, screen);
    if (CanPresentOn(fallback)) return {fallback, DefaultDepth(display, screen), true};
    XVisualInfo wanted{};
    wanted.screen = screen;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
    VisualChoice best{fallback, DefaultDepth(display, screen), true};
    for (int i = 0; i < count; ++i) {
        if (CanPresentOn(found[i].visual) && (best.is_default || found[i].depth > best.depth)) {
            best = {found[i].visual, found[i].depth, false};
        }
    }
    if (found != nullptr) XFree(found);
    return best;
}

// Creates a window on the root with the chosen visual; a visual other than
// the root's needs a colormap and a border pixel of its own.
Window CreateWindowFor(Display* display, int width, int height, XSetWindowAttributes attributes,
                       unsigned long mask) {
    const Window root = DefaultRootWindow(display);
    const VisualChoice choice = ChooseVisual(display);
    if (!choice.is_default) {
        attributes.colormap = XCreateColormap(display, root, choice.visual, AllocNone);
        attributes.border_pixel = 0;
        if ((mask & CWBackPixel) != 0) attributes.background_pixel = 0;  // black in any TrueColor visual
        mask |= CWColormap | CWBorderPixel;
    }
    return XCreateWindow(display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                         choice.depth, InputOutput, choice.visual, mask, &attributes);
}

}  // namespace

Window CreateTopLevelWindow(Display* display, int width, int height, const std::string& title,
                            const std::string& class_name) {
    XSetWindowAttributes attributes{};
    // No background: every pixel is drawn from the frame, and a cleared
    // window between resize and redraw would flash.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    const Window window = CreateWindowFor(display, width, height, attributes, CWBackPixmap | CWBitGravity);
    SetNames(display, window, title, class_name);
    Atom protocols[] = {DeleteWindowAtom(display)};
    XSetWMProtocols(display, window, protocols, 1);
    return window;
}

Window CreateFullScreenWindow(Display* display, const std::string& class_name) {
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, screen);
    const Window window = CreateWindowFor(display, DisplayWidth(display, screen), DisplayHeight(display, screen),
                                          attributes, CWOverrideRedirect | CWBackPixel);
    SetNames(display, window, class_name, class_name);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&fullscreen), 1);
    return window;
}

Atom DeleteWindowAtom(Display* display) { return XInternAtom(display, "WM_DELETE_WINDOW", False); }

void SetWindowIcon(Display* display, Window window, std::span<const unsigned long> net_wm_icon) {
    if (net_wm_icon.empty()) return;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    // Format 32 properties are passed as longs, whatever a long's size.
    XChangeProperty(display, window, icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(net_wm_icon.data()),
                    static_cast<int>(net_wm_icon.size()));
}

void HideCursor(Display* display, Window window, bool hide) {
    if (!hide) {
        XUndefineCursor(display, window);
        return;
    }
    // A cursor whose one pixel is transparent.
    static const char kEmpty[1] = {0};
    const ::Pixmap blank = XCreateBitmapFromData(display, window, kEmpty, 1, 1);
    XColor black{};
    const Cursor cursor = XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
    XDefineCursor(display, window, cursor);
    XFreeCursor(display, cursor);
    XFreePixmap(display, blank);
}

bool GrabInput(Display* display, Window window) {
    bool keyboard = false;
    bool pointer = false;
    for (int attempt = 0; attempt < 20 && !(keyboard && pointer); ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!keyboard) {
            keyboard = XGrabKeyboard(display, window, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        }
        if (!pointer) {
            const unsigned mask = ButtonPressMask | PointerMotionMask | EnterWindowMask;
            pointer = XGrabPointer(display, window, True, mask, GrabModeAsync, GrabModeAsync, None, None,
                                   CurrentTime) == GrabSuccess;
        }
    }
    return keyboard && pointer;
}

}  // namespace zelvato::x11
