#include "screensaver/lab/lab_args.h"

#include <charconv>
#include <limits>

namespace zelvato {

namespace {

// A whole decimal number in [lo, hi], nothing before or after it.
std::optional<long long> ParseNumber(std::string_view text, long long lo, long long hi) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

[[noreturn]] void Bad(const std::string& what) { throw ArgumentError(what); }

}  // namespace

Screen ParseScreen(const std::string& text) {
    const auto x = text.find('x');
    const auto at = text.find('@');
    if (x == std::string::npos) Bad("bad --screen value '" + text + "': expected WxH or WxH@DPI");
    const std::string_view view(text);
    const auto width = ParseNumber(view.substr(0, x), 1, 16384);
    const auto height = ParseNumber(view.substr(x + 1, at == std::string::npos ? view.npos : at - x - 1), 1, 16384);
    std::optional<long long> dpi = 96;
    if (at != std::string::npos) dpi = ParseNumber(view.substr(at + 1), 24, 960);
    if (!width || !height || !dpi) {
        Bad("bad --screen value '" + text + "': width and height 1..16384, DPI 24..960");
    }
    return Screen{static_cast<int>(*width), static_cast<int>(*height), static_cast<int>(*dpi)};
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
            const auto n = ParseNumber(v, lo, hi);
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
