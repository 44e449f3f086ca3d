#include "hosts/x11/screen_density.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace zelvato::x11 {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

int DpiFromResources(std::string_view resources) {
    int dpi = kDefaultDpi;
    // One "name: value" a line; the last entry of a name wins, as in xrdb.
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || Trim(line.substr(0, colon)) != "Xft.dpi") continue;
        const std::string value(Trim(line.substr(colon + 1)));
        char* rest = nullptr;
        const double parsed = std::strtod(value.c_str(), &rest);
        if (value.empty() || rest == nullptr || *rest != '\0' || !(parsed >= 48.0 && parsed <= 480.0)) {
            dpi = kDefaultDpi;
            continue;
        }
        dpi = static_cast<int>(std::lround(parsed));
    }
    return dpi;
}

int ScreenDpi(Display* display) {
    const char* resources = XResourceManagerString(display);
    return resources != nullptr ? DpiFromResources(resources) : kDefaultDpi;
}

}  // namespace zelvato::x11
