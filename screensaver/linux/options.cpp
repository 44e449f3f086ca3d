#include "screensaver/linux/options.h"

#include <algorithm>
#include <string_view>

namespace zelvato::program {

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

// Case-insensitive equality of ASCII names (XScreenSaver's visual names).
bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    Options Parse() {
        while (next_ < args_.size()) Take(args_[next_++]);
        const bool xscreensaver_mode = options_.mode == DrawMode::Root || options_.mode == DrawMode::WindowId;
        if (options_.backend == Backend::Wayland && xscreensaver_mode) {
            throw UsageError(*backend_arg_ + " and " + *mode_arg_ + " cannot be combined (" + *mode_arg_ +
                             " is XScreenSaver's, on X11); usage: " + UsageLine());
        }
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
        } else if (name == "idle") {
            const std::string value = Value(arg, inline_value);
            // The scene it shows is the full-screen one; it cannot be had
            // in a window or on XScreenSaver's.
            SetMode(DrawMode::FullScreen, arg);
            const auto seconds = ParseDecimal(value, 1, kMaxIdleSeconds);
            if (!seconds) throw Bad(arg, value, "a number of seconds from 1 to 86400");
            options_.idle_seconds = static_cast<int>(*seconds);
        } else if (name == "verbose") {
            NoValue(arg, inline_value);
            options_.verbose = true;
        } else if (name == "background") {
            NoValue(arg, inline_value);
            SetMode(DrawMode::Background, arg);
        } else if (name == "x11" || name == "wayland") {
            NoValue(arg, inline_value);
            SetBackend(name == "x11" ? Backend::X11 : Backend::Wayland, arg);
        } else if (name == "window") {
            SetMode(DrawMode::Window, arg);
            // The size is optional: the next argument is taken as one unless
            // it is an option. (The program takes no other kind of argument,
            // so "--window 0x0" is a size that is wrong, not an option.)
            std::optional<std::string> size = inline_value;
            if (!size && next_ < args_.size() && !args_[next_].starts_with("-")) size = args_[next_++];
            if (size) {
                options_.window_size = ParseSize(*size);
                if (!options_.window_size) throw BadSize(arg, *size);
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
            const auto seed = ParseDecimal(value, 0, 4294967295);
            if (!seed) throw Bad(arg, value, "a number from 0 to 4294967295");
            options_.seed = static_cast<std::uint32_t>(*seed);
        } else if (name == "fps" || name == "no-fps") {
            // Every XScreenSaver display mode takes these; the last wins.
            NoValue(arg, inline_value);
            options_.show_frame_rate = name == "fps";
        } else if (name == "install" || name == "noinstall" || name == "mono") {
            // A colormap of its own and a black-and-white picture: taken by
            // every display mode, and nothing to do for one that draws on
            // TrueColor visuals only.
            NoValue(arg, inline_value);
        } else if (name == "visual") {
            options_.visual = Value(arg, inline_value);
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
        // --window-id wins over --root, as in every XScreenSaver display
        // mode: the settings dialog previews "zelvato --root" by adding
        // "--window-id 0x..." to it.
        if (mode_arg_ && options_.mode == DrawMode::WindowId && mode == DrawMode::Root) return;
        const bool root_replaced = options_.mode == DrawMode::Root && mode == DrawMode::WindowId;
        if (mode_arg_ && mode != options_.mode && !root_replaced) {
            throw UsageError(*mode_arg_ + " and " + arg + " cannot be combined; usage: " + UsageLine());
        }
        options_.mode = mode;
        mode_arg_ = arg;
    }

    void SetBackend(Backend backend, const std::string& arg) {
        if (backend_arg_ && backend != options_.backend) {
            throw UsageError(*backend_arg_ + " and " + arg + " cannot be combined; usage: " + UsageLine());
        }
        options_.backend = backend;
        backend_arg_ = arg;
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

    static UsageError BadSize(const std::string& arg, const std::string& value) {
        return UsageError(std::string(Bad(arg, value, "a size WIDTHxHEIGHT").what()) + " (each side 1 to " +
                          std::to_string(kMaxSide) + ")");
    }

    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
    Options options_;
    std::optional<std::string> mode_arg_;
    std::optional<std::string> backend_arg_;
};

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) { return Parser(args).Parse(); }

std::optional<unsigned long> ParseWindowId(std::string_view text) {
    // X resource ids are 29-bit values; 0 is None, which names no window.
    constexpr std::uint64_t kLargest = 0x1FFFFFFFu;
    std::optional<std::uint64_t> id;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        id = ParseHexadecimal(text.substr(2), 1, kLargest);
    } else if (const auto decimal = ParseDecimal(text, 1, kLargest)) {
        id = static_cast<std::uint64_t>(*decimal);
    }
    if (!id) return std::nullopt;
    return static_cast<unsigned long>(*id);
}

std::vector<Backend> BackendsToTry(const Options& options, bool wayland_session) {
    if (options.backend) return {*options.backend};
    if (options.mode == DrawMode::Root || options.mode == DrawMode::WindowId) return {Backend::X11};
    if (wayland_session) return {Backend::Wayland, Backend::X11};
    return {Backend::X11};
}

bool IsWaylandSession(const char* wayland_display, const char* wayland_socket) {
    const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    return set(wayland_display) || set(wayland_socket);
}

std::optional<std::string> VisualWarning(const Options& options) {
    if (!options.visual || SameName(*options.visual, "default") || SameName(*options.visual, "TrueColor")) {
        return std::nullopt;
    }
    return "-visual " + Printable(*options.visual) +
           " is not supported: drawing on the window's own visual (TrueColor or DirectColor)";
}

std::string UsageLine() {
    return "zelvato [--window [WxH] | --fullscreen | --idle SECONDS | --background | --root | --window-id ID] "
           "[--x11 | --wayland] [--data DIR] [--seed N] [--fps] [--verbose] [--help] [--version]";
}

std::string HelpText() {
    return "Usage: " + UsageLine() +
           "\n"
           "An elevator in a cut-away building, animated.\n"
           "\n"
           "  --window [WxH]    in a window of its own (the default; q or Escape ends it)\n"
           "  --fullscreen      a scene on each monitor until a key, or a click or the mouse\n"
           "                    moving over the photograph or the building, not the car\n"
           "  --idle SECONDS    wait until the user has been idle for SECONDS (1 to 86400),\n"
           "                    show the --fullscreen scene until input, and wait again;\n"
           "                    no scene while a video or another application asks the\n"
           "                    desktop not to idle, the session is locked or asleep\n"
           "  --background      a scene on each monitor behind every window, input ignored\n"
           "                    (Wayland: a live wallpaper; X11: the root window)\n"
           "  --root            on the root window, or the window named by XSCREENSAVER_WINDOW\n"
           "                    (how XScreenSaver runs it)\n"
           "  --window-id ID    in an existing window (decimal or 0x hexadecimal); wins\n"
           "                    over --root and XSCREENSAVER_WINDOW\n"
           "  --x11, --wayland  draw through that display system only; by default Wayland\n"
           "                    where WAYLAND_DISPLAY or WAYLAND_SOCKET is set and answers,\n"
           "                    else X11 (--root and --window-id: X11 only)\n"
           "  --data DIR        the folder of the pictures (tenbo0.jpg .. Hito4.bmp)\n"
           "  --seed N          the random seed, for a reproducible run\n"
           "  --fps, --no-fps   the frame rate and the program's load in the lower left\n"
           "                    corner, or not (the default)\n"
           "  --visual NAME     default or TrueColor: the window's own visual is drawn on\n"
           "  --install, --noinstall, --mono\n"
           "                    taken as every XScreenSaver display mode takes them; no\n"
           "                    effect here\n"
           "  --verbose         --idle: say what tells it the user is idle, and why a scene\n"
           "                    did not start or ended\n"
           "  --help, --version\n"
           "\n"
           "Each option may also be written with one dash (-root, -window-id).\n"
           "A window less than 480 pixels high shows a still picture of the scene.\n"
           "Set ZELVATO_NO_SHM=1 to present with plain XPutImage instead of shared memory.\n";
}

}  // namespace zelvato::program
