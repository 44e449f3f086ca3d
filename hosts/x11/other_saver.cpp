#include "hosts/x11/other_saver.h"

#include <X11/Xatom.h>

namespace zelvato::x11 {

namespace {

bool HasProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type, &format,
                                          &items, &after, &data);
    if (data != nullptr) XFree(data);
    return status == Success && type != None;
}

}  // namespace

std::optional<std::string> RunningScreenSaver(Display* display) {
    const Window root = DefaultRootWindow(display);
    // Atoms that were never made name no property anywhere.
    const Atom mit = XInternAtom(display, "_MIT_SCREEN_SAVER_ID", True);
    if (mit != None && HasProperty(display, root, mit)) return "a screen saver (MIT-SCREEN-SAVER)";
    const Atom version = XInternAtom(display, "_SCREENSAVER_VERSION", True);
    if (version == None) return std::nullopt;
    if (HasProperty(display, root, version)) return "XScreenSaver";
    Window root_back = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &root_back, &parent, &children, &count) == 0) return std::nullopt;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) found = HasProperty(display, children[i], version);
    if (children != nullptr) XFree(children);
    if (found) return "XScreenSaver";
    return std::nullopt;
}

}  // namespace zelvato::x11
