#include "hosts/x11/monitors.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <optional>

namespace zelvato::x11 {

namespace {

// RandR's first event number, or nothing without RandR 1.5 (monitors).
std::optional<int> RandrEvents(Display* display) {
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(display, &event_base, &error_base) || !XRRQueryVersion(display, &major, &minor) ||
        (major == 1 && minor < 5)) {
        return std::nullopt;
    }
    return event_base;
}

}  // namespace

void WatchMonitors(Display* display) {
    if (!RandrEvents(display)) return;
    XRRSelectInput(display, DefaultRootWindow(display),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
}

bool IsMonitorChange(Display* display, XEvent& event) {
    const auto base = RandrEvents(display);
    if (!base || event.type < *base || event.type >= *base + RRNumberEvents) return false;
    XRRUpdateConfiguration(&event);
    return true;
}

std::vector<Rect> MonitorAreas(Display* display, int width, int height) {
    const Rect whole{0, 0, width, height};
    std::vector<Rect> areas;
    if (RandrEvents(display)) {
        int count = 0;
        XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
        for (int i = 0; i < count; ++i) {
            const Rect area = Intersect(Rect{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height}, whole);
            if (!area.Empty() && std::find(areas.begin(), areas.end(), area) == areas.end()) areas.push_back(area);
        }
        if (monitors != nullptr) XRRFreeMonitors(monitors);
    }
    if (areas.empty()) areas.push_back(whole);
    return areas;
}

}  // namespace zelvato::x11
