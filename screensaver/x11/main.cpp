// zelvato: the screen saver as a Linux program. It draws the scene in a
// window of its own (the default), over the whole screen as a stand-alone
// screen saver (--fullscreen), on the root window or XScreenSaver's window
// (--root, as XScreenSaver runs its hacks) or in a window someone else made
// (--window-id). See HelpText() in options.cpp and the man page zelvato.6.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "hosts/freetype/freetype_fonts.h"
#include "hosts/x11/image_presenter.h"
#include "hosts/x11/monitors.h"
#include "hosts/x11/screen_density.h"
#include "hosts/x11/x_connection.h"
#include "screensaver/scene_run.h"
#include "screensaver/stderr_reporter.h"
#include "screensaver/x11/blank_host.h"
#include "screensaver/x11/data_folder.h"
#include "screensaver/x11/event_loop.h"
#include "screensaver/x11/options.h"
#include "screensaver/x11/preview_host.h"
#include "screensaver/x11/scene_host.h"
#include "screensaver/x11/target_window.h"
#include "screensaver/x11/view_choice.h"
#include "screensaver/x11/x11_desktop.h"
#include "toolkit/paths.h"
#include "toolkit/std_file_reader.h"

#ifndef ZELVATO_VERSION
#define ZELVATO_VERSION "0"
#endif

namespace {

using namespace zelvato;
using namespace zelvato::x11;

// The folder of the program itself, through /proc/self/exe: the path it was
// started by may be a symbolic link (<prefix>/bin/zelvato) or a bare name.
std::string ProgramDir(const char* argv0) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return NativeDataDir(error ? std::string(argv0) : exe.string());
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// Present without shared memory when asked, so that path, which a remote
// server takes, can be run and tested on a local one too.
bool SharedMemoryAllowed() {
    const char* no_shm = std::getenv("ZELVATO_NO_SHM");
    return no_shm == nullptr || *no_shm == '\0' || std::string(no_shm) == "0";
}

int Run(const Options& options, const std::string& data_folder) {
    FreeTypeFonts fonts;
    XConnection connection("zelvato");
    Display* display = connection.Get();
    const TargetWindow target = OpenTargetWindow(display, options, std::getenv("XSCREENSAVER_WINDOW"));

    StderrReporter reporter("zelvato");
    // Shared by every scene of the run (a monitor each, a new one per size).
    ToldFailures told;
    StdFileReader files;
    NullDesktop no_desktop;
    X11Desktop full_screen_desktop(display, target.info.id);
    const bool full_screen = options.mode == DrawMode::FullScreen;
    DesktopShell& desktop = full_screen ? static_cast<DesktopShell&>(full_screen_desktop) : no_desktop;
    const SceneSetup scene{HostServices{fonts, files, reporter, desktop}, data_folder, &told, ScreenDpi(display),
                           options.seed};

    const WindowInfo& w = target.info;
    // Nothing to draw with: black, and the run goes on (see blank_host.h).
    const bool drawable = CanPresentOn(w.visual);
    if (!drawable) {
        std::cerr << "zelvato: the window's visual (depth " << w.depth << " " << VisualClassName(w.visual)
                  << ") has no TrueColor or DirectColor pixels to draw with; showing black\n";
    }

    LoopSetup loop;
    loop.display = display;
    loop.window = w.id;
    loop.own_window = target.own;
    loop.follows_root = full_screen;
    if (full_screen) {
        loop.input = InputRule::ScreenSaver;
        // Each monitor its own scene, laid out for its size, as XScreenSaver
        // gives each its own display mode.
        loop.parts = [display](int width, int height) { return MonitorAreas(display, width, height); };
    } else if (options.mode == DrawMode::Window) {
        loop.input = InputRule::QuitKeys;
    }
    loop.surface = Surface{display, w.id, w.visual, w.depth, w.width, w.height, SharedMemoryAllowed()};
    loop.make_view = [&](const Surface& surface, std::function<void()> end) -> std::unique_ptr<ViewHost> {
        if (!drawable) return std::make_unique<BlankHost>(surface);
        // Only the full-screen run ends on input; elsewhere XScreenSaver, the
        // embedder or the window's own keys decide.
        std::function<void()> end_on_input = full_screen ? std::move(end) : std::function<void()>{};
        if (ViewFor(surface.height) == View::Preview) {
            return std::make_unique<PreviewHost>(surface, fonts, std::move(end_on_input));
        }
        return std::make_unique<SceneHost>(surface, scene, std::move(end_on_input), options.show_frame_rate);
    };
    return EventLoop(std::move(loop)).Run();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "zelvato: " << error.what() << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << HelpText();
        return 0;
    }
    if (options.version) {
        std::cout << "zelvato " ZELVATO_VERSION "\n";
        return 0;
    }
    if (const auto warning = VisualWarning(options)) std::cerr << "zelvato: " << *warning << '\n';
    const std::string data_folder =
        ResolveDataFolder(options.data_dir, ProgramDir(argv[0]), IsFolder);
    try {
        return Run(options, data_folder);
    } catch (const std::exception& error) {
        // No display, no font, a window that cannot be drawn on: one line.
        std::cerr << "zelvato: " << error.what() << '\n';
    }
    return 1;
}
