// The command line of the Linux program `zelvato`, in the conventions of
// XScreenSaver's hacks (-root, -window-id) and of Linux programs (--root,
// --help). Portable: no X call, so every accepted and refused form is tested
// as a table.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelvato::x11 {

// Where the scene is drawn.
enum class DrawMode {
    Window,      // an ordinary top-level window of its own (the default)
    Root,        // the root window, or XSCREENSAVER_WINDOW when that is set
    WindowId,    // a window someone else made (a settings preview, an embedder)
    FullScreen,  // a window over the whole screen that ends on input
};

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct Options {
    DrawMode mode = DrawMode::Window;
    std::optional<WindowSize> window_size;  // --window WxH
    unsigned long window_id = 0;            // --window-id
    std::optional<std::string> data_dir;    // --data: the folder of the pictures
    std::optional<std::uint32_t> seed;      // --seed
    bool help = false;
    bool version = false;
};

// A command line that cannot be run; the text names the argument at fault.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The size of a window made by --window without a size.
inline constexpr WindowSize kDefaultWindowSize{1024, 768};

// args: the arguments after the program's name. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& args);

// The one-line synopsis, for error messages.
std::string UsageLine();
// What --help prints.
std::string HelpText();

}  // namespace zelvato::x11
