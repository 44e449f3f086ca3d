#include "screensaver/lab/lab_args.h"

#include <limits>

#include "screensaver/option_values.h"

namespace zelvato {

namespace {

[[noreturn]] void Bad(const std::string& what) { throw ArgumentError(what); }

}  // namespace

Screen ParseScreen(const std::string& text) {
    const auto at = text.find('@');
    const std::string_view view(text);
    const auto size = ParseSize(view.substr(0, at));
    std::optional<long long> dpi = 96;
    if (at != std::string::npos) dpi = ParseDecimal(view.substr(at + 1), 24, 960);
    if (!size || !dpi) {
        Bad("bad --screen value '" + text + "': expected WxH or WxH@DPI, width and height 1.." +
            std::to_string(kMaxSide) + ", DPI 24..960");
    }
    return Screen{size->width, size->height, static_cast<int>(*dpi)};
}

LabOptions ParseLabArguments(const std::vector<std::string>& args) {
    if (args.empty()) Bad("missing command: layout, trace or render");
    LabOptions o;
    o.command = args[0];
    if (o.command != "layout" && o.command != "trace" && o.command != "render") Bad("unknown command '" + o.command + "'");
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) Bad("missing value for " + a);
            return args[++i];
        };
        auto number = [&](long long lo, long long hi) {
            const std::string& v = value();
            const auto n = ParseDecimal(v, lo, hi);
            if (!n) Bad("bad " + a + " value '" + v + "'");
            return *n;
        };
        if (a == "--screen") {
            o.screen = ParseScreen(value());
        } else if (a == "--after-show" && o.command == "layout") {
            o.after_show = true;
        } else if (a == "--seed") {
            o.seed = static_cast<std::uint32_t>(number(0, std::numeric_limits<std::uint32_t>::max()));
        } else if (a == "--seconds" && o.command != "layout") {
            o.seconds = static_cast<int>(number(0, 7 * 24 * 3600));
        } else if (a == "--data" && o.command != "layout") {
            o.data_dir = value();
        } else if (a == "--out" && o.command == "render") {
            o.out = value();
        } else if (a == "--frames" && o.command == "render") {
            o.frames = static_cast<int>(number(1, 100000));
        } else if (a == "--every" && o.command == "render") {
            o.every_ms = static_cast<int>(number(1, 3600 * 1000));
        } else {
            Bad("unknown argument '" + a + "'");
        }
    }
    if (!o.screen) Bad("missing --screen");
    if (o.command == "layout" && o.after_show && !o.seed) Bad("missing --seed");
    if (o.command != "layout") {
        if (!o.seed) Bad("missing --seed");
        if (!o.seconds) Bad("missing --seconds");
    }
    if (o.command == "render") {
        if (!o.out) Bad("missing --out");
        if (o.frames.has_value() != o.every_ms.has_value()) Bad(o.frames ? "missing --every" : "missing --frames");
    }
    return o;
}

}  // namespace zelvato
