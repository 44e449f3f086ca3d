// The command line of the Linux program `zelvato`, in the conventions of
// XScreenSaver's hacks (-root, -window-id) and of Linux programs (--root,
// --help). Portable: no X call, so every accepted and refused form is tested
// as a table.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screensaver/option_values.h"

namespace zelvato::program {

// Where the scene is drawn.
enum class DrawMode {
    Window,      // an ordinary top-level window of its own (the default)
    Root,        // the root window, or XSCREENSAVER_WINDOW when that is set
    WindowId,    // a window someone else made (a settings preview, an embedder)
    FullScreen,  // over every monitor until input ends it (the screen saver)
    Background,  // behind everything, input ignored: a live wallpaper, or
                 // the background of a lock screen (Wayland); the root
                 // window on X11
};

// The display system a run draws through.
enum class Backend { X11, Wayland };

using WindowSize = PixelSize;

struct Options {
    DrawMode mode = DrawMode::Window;
    std::optional<WindowSize> window_size;  // --window WxH
    unsigned long window_id = 0;            // --window-id
    std::optional<std::string> data_dir;    // --data: the folder of the pictures
    std::optional<std::uint32_t> seed;      // --seed
    bool show_frame_rate = false;           // -fps (-no-fps: false again)
    std::optional<std::string> visual;      // -visual NAME, as written
    std::optional<Backend> backend;         // --x11 or --wayland: that one only
    std::optional<int> idle_seconds;        // --idle: the full-screen scene after this idle time
    bool verbose = false;                   // --verbose
    bool help = false;
    bool version = false;
};

// A command line that cannot be run; the text names the argument at fault.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The longest idle time --idle takes: a day.
inline constexpr int kMaxIdleSeconds = 86400;

// The size of a window made by --window without a size.
inline constexpr WindowSize kDefaultWindowSize{1024, 768};

// args: the arguments after the program's name. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& args);

// A window id as XScreenSaver and embedders write it (--window-id, and
// XSCREENSAVER_WINDOW): decimal or 0x hexadecimal, 1 to 0x1FFFFFFF (X's
// resource ids); no sign. Nothing for anything else.
std::optional<unsigned long> ParseWindowId(std::string_view text);

// The line a -visual NAME that is not drawn on is told with: nothing for
// "default" and "TrueColor" (in any case), which are what the program draws
// on. The run goes on with the window's own visual either way, as
// XScreenSaver's hacks do with a visual they cannot find.
std::optional<std::string> VisualWarning(const Options& options);

// The display systems to try, in order. --x11 and --wayland force one;
// --root and --window-id are XScreenSaver's and X11's alone; any other mode
// tries Wayland first in a Wayland session (WAYLAND_DISPLAY or
// WAYLAND_SOCKET set), then X11, where it runs as an XWayland client.
std::vector<Backend> BackendsToTry(const Options& options, bool wayland_session);

// Whether the environment names a Wayland compositor: the values of
// WAYLAND_DISPLAY and WAYLAND_SOCKET, or null.
bool IsWaylandSession(const char* wayland_display, const char* wayland_socket);

// The one-line synopsis, for error messages.
std::string UsageLine();
// What --help prints.
std::string HelpText();

}  // namespace zelvato::program
