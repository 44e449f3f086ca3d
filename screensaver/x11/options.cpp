#include "screensaver/x11/options.h"

#include <charconv>
#include <string_view>

namespace zelvato::x11 {

namespace {

// "-root" and "--root" mean the same: XScreenSaver writes its hacks' options
// with one dash, Linux programs with two.
std::string_view Bare(std::string_view arg) {
    if (arg.starts_with("--")) return arg.substr(2);
    if (arg.starts_with("-")) return arg.substr(1);
    return {};
}

// An argument as a message shows it: control characters (a newline in an
// argument would break the one-line message) as \xNN.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

// Digits only: from_chars alone would take a sign or stop at the first junk.
template <typename T>
std::optional<T> ParseNumber(std::string_view text, int base) {
    if (text.empty()) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<unsigned long> ParseWindowId(std::string_view text) {
    std::optional<std::uint32_t> id;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
        id = ParseNumber<std::uint32_t>(text, 16);
    } else if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        id = ParseNumber<std::uint32_t>(text, 10);
    }
    // X resource ids are 29-bit values; 0 is None, which names no window.
    if (!id || *id == 0 || *id > 0x1FFFFFFFu) return std::nullopt;
    return *id;
}

std::optional<WindowSize> ParseSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto digits = [](std::string_view s) { return !s.empty() && s.front() >= '0' && s.front() <= '9'; };
    const std::string_view w = text.substr(0, x);
    const std::string_view h = text.substr(x + 1);
    if (!digits(w) || !digits(h)) return std::nullopt;
    const auto width = ParseNumber<int>(w, 10);
    const auto height = ParseNumber<int>(h, 10);
    // Beyond X's 16-bit window sizes nothing could be shown.
    if (!width || !height || *width < 1 || *height < 1 || *width > 32767 || *height > 32767) return std::nullopt;
    return WindowSize{*width, *height};
}

class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    Options Parse() {
        while (next_ < args_.size()) Take(args_[next_++]);
        return options_;
    }

private:
    void Take(const std::string& written) {
        std::string_view name = Bare(written);
        // Messages name the option as written, without its "=value".
        std::string arg = written;
        std::optional<std::string> inline_value;
        if (arg.starts_with("--")) {
            // --data=DIR as well as --data DIR.
            if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
                inline_value = std::string(name.substr(eq + 1));
                name = name.substr(0, eq);
                arg = written.substr(0, written.find('='));
            }
        }
        if (name == "root") {
            NoValue(arg, inline_value);
            SetMode(DrawMode::Root, arg);
        } else if (name == "fullscreen") {
            NoValue(arg, inline_value);
            SetMode(DrawMode::FullScreen, arg);
        } else if (name == "window") {
            SetMode(DrawMode::Window, arg);
            // The size is optional: the next argument is taken only when it
            // is one.
            if (inline_value) {
                options_.window_size = ParseSize(*inline_value);
                if (!options_.window_size) throw Bad(arg, *inline_value, "a size WIDTHxHEIGHT");
            } else if (next_ < args_.size()) {
                options_.window_size = ParseSize(args_[next_]);
                if (options_.window_size) ++next_;
            }
        } else if (name == "window-id") {
            const std::string value = Value(arg, inline_value);
            SetMode(DrawMode::WindowId, arg);
            const auto id = ParseWindowId(value);
            if (!id) throw Bad(arg, value, "a window id (decimal or 0x hexadecimal)");
            options_.window_id = *id;
        } else if (name == "data") {
            const std::string value = Value(arg, inline_value);
            if (value.empty()) throw Bad(arg, value, "a folder");
            options_.data_dir = value;
        } else if (name == "seed") {
            const std::string value = Value(arg, inline_value);
            const auto seed = ParseNumber<std::uint32_t>(value, 10);
            if (!seed) throw Bad(arg, value, "a number from 0 to 4294967295");
            options_.seed = *seed;
        } else if (name == "help" || (name == "h" && !arg.starts_with("--"))) {
            NoValue(arg, inline_value);
            options_.help = true;
        } else if (name == "version") {
            NoValue(arg, inline_value);
            options_.version = true;
        } else {
            throw UsageError("unknown option '" + Printable(written) + "'; usage: " + UsageLine());
        }
    }

    void SetMode(DrawMode mode, const std::string& arg) {
        if (mode_arg_ && mode != options_.mode) {
            throw UsageError(*mode_arg_ + " and " + arg + " cannot be combined; usage: " + UsageLine());
        }
        options_.mode = mode;
        mode_arg_ = arg;
    }

    std::string Value(const std::string& arg, const std::optional<std::string>& inline_value) {
        if (inline_value) return *inline_value;
        if (next_ >= args_.size()) throw UsageError(arg + " needs a value; usage: " + UsageLine());
        return args_[next_++];
    }

    static void NoValue(const std::string& arg, const std::optional<std::string>& inline_value) {
        if (inline_value) throw UsageError(arg + " takes no value; usage: " + UsageLine());
    }

    static UsageError Bad(const std::string& arg, const std::string& value, const char* wanted) {
        return UsageError(arg + " needs " + wanted + ", not '" + Printable(value) + "'");
    }

    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
    Options options_;
    std::optional<std::string> mode_arg_;
};

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) { return Parser(args).Parse(); }

std::string UsageLine() {
    return "zelvato [--window [WxH] | --fullscreen | --root | --window-id ID] [--data DIR] [--seed N] "
           "[--help] [--version]";
}

std::string HelpText() {
    return "Usage: " + UsageLine() +
           "\n"
           "An elevator in a cut-away building, animated.\n"
           "\n"
           "  --window [WxH]    in a window of its own (the default; q or Escape ends it)\n"
           "  --fullscreen      over the whole screen until a key, a click or the mouse moves\n"
           "  --root            on the root window, or the window named by XSCREENSAVER_WINDOW\n"
           "                    (how XScreenSaver runs it)\n"
           "  --window-id ID    in an existing window (decimal or 0x hexadecimal)\n"
           "  --data DIR        the folder of the pictures (tenbo0.jpg .. Hito4.bmp)\n"
           "  --seed N          the random seed, for a reproducible run\n"
           "  --help, --version\n"
           "\n"
           "Each option may also be written with one dash (-root, -window-id).\n"
           "A window less than 480 pixels high shows a still picture of the scene.\n"
           "Set ZELVATO_NO_SHM=1 to present with plain XPutImage instead of shared memory.\n";
}

}  // namespace zelvato::x11
