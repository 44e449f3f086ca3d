#include "screensaver/linux/x11/x11_run.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "hosts/x11/image_presenter.h"
#include "hosts/x11/monitors.h"
#include "hosts/x11/screen_density.h"
#include "screensaver/linux/input_rules.h"
#include "screensaver/linux/x11/blank_host.h"
#include "screensaver/linux/x11/event_loop.h"
#include "screensaver/linux/x11/presented_view.h"
#include "screensaver/linux/x11/target_window.h"
#include "screensaver/linux/x11/x11_desktop.h"

namespace zelvato::x11 {

namespace {

// Present without shared memory when asked, so that path, which a remote
// server takes, can be run and tested on a local one too.
bool SharedMemoryAllowed() {
    const char* no_shm = std::getenv("ZELVATO_NO_SHM");
    return no_shm == nullptr || *no_shm == '\0' || std::string(no_shm) == "0";
}

}  // namespace

int RunX11(const XConnection& connection, const program::ProgramSetup& setup) {
    const program::Options& options = setup.options;
    Display* display = connection.Get();
    const TargetWindow target = OpenTargetWindow(display, options, std::getenv("XSCREENSAVER_WINDOW"));

    NullDesktop no_desktop;
    X11Desktop full_screen_desktop(display, target.info.id);
    const bool full_screen = options.mode == program::DrawMode::FullScreen;
    DesktopShell& desktop = program::SceneDesktop(options.mode, full_screen_desktop, no_desktop);
    const SceneSetup scene = setup.Scene(desktop, ScreenDpi(display));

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
    loop.input = program::InputRuleFor(options.mode);
    loop.watch = setup.watch;
    if (full_screen) {
        // Each monitor its own scene, laid out for its size, as XScreenSaver
        // gives each its own display mode.
        loop.parts = [display](int width, int height) { return MonitorAreas(display, width, height); };
    }
    loop.surface = Surface{display, w.id, w.visual, w.depth, w.width, w.height, SharedMemoryAllowed()};
    loop.make_view = [&](const Surface& surface, std::function<void()> end) -> std::unique_ptr<ViewHost> {
        if (!drawable) return std::make_unique<BlankHost>(surface);
        // Only the full-screen run ends on input; elsewhere XScreenSaver, the
        // embedder or the window's own keys decide.
        std::function<void()> end_on_input = full_screen ? std::move(end) : std::function<void()>{};
        return std::make_unique<PresentedView>(surface, scene, std::move(end_on_input), options.show_frame_rate);
    };
    return EventLoop(std::move(loop)).Run();
}

}  // namespace zelvato::x11
