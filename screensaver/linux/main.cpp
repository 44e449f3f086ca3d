// zelvato: the screen saver as a Linux program. It draws the scene in a
// window of its own (the default), over every monitor as a stand-alone
// screen saver (--fullscreen), behind every window (--background), on the
// root window or XScreenSaver's window (--root, as XScreenSaver runs its
// hacks) or in a window someone else made (--window-id), or as its own idle
// watcher that shows the full-screen scene when the user is idle (--idle,
// idle/); natively on a Wayland compositor (wayland/) or on an X server
// (x11/). See HelpText() in options.cpp and the man page zelvato.6.
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "hosts/freetype/freetype_fonts.h"
#include "hosts/posix/monotonic_clock.h"
#include "hosts/wayland/wayland_display.h"
#include "hosts/x11/x_connection.h"
#include "hosts/posix/run_lock.h"
#include "screensaver/linux/data_folder.h"
#include "screensaver/linux/idle/bus_idle.h"
#include "screensaver/linux/idle/idle_run.h"
#include "screensaver/linux/idle/idle_sources.h"
#include "screensaver/linux/options.h"
#include "screensaver/linux/program_setup.h"
#include "screensaver/linux/wayland/wayland_run.h"
#include "screensaver/linux/x11/x11_run.h"
#include "screensaver/stderr_reporter.h"
#include "toolkit/paths.h"
#include "toolkit/std_file_reader.h"

#ifndef ZELVATO_VERSION
#define ZELVATO_VERSION "0"
#endif

namespace {

using namespace zelvato;
using namespace zelvato::program;

// The folder of the program itself, through /proc/self/exe: the path it was
// started by may be a symbolic link (<prefix>/bin/zelvato) or a bare name.
std::string ProgramDir(const char* argv0) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return NativeProgramFolder(error ? std::string(argv0) : exe.string());
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// Every line the program tells on stderr before or outside the scene's own
// reports, which go through StderrReporter.
void Tell(const std::string& line) { std::cerr << "zelvato: " << line << '\n'; }

bool WaylandSession() { return IsWaylandSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("WAYLAND_SOCKET")); }

// Shows the scenes on the first display system that serves.
int RunScenes(const ProgramSetup& setup) {
    const std::vector<Backend> backends = BackendsToTry(setup.options, WaylandSession());
    // Why each display system tried did not serve, in the order tried. They
    // are told only when none serves: a run that falls back from Wayland to
    // X11 (XWayland) is sound and says nothing.
    std::vector<std::string> causes;
    for (const Backend backend : backends) {
        if (backend == Backend::X11) {
            const auto server = x11::XConnection::Open("zelvato");
            if (server) return x11::RunX11(*server.connection, setup);
            causes.push_back(server.failure);
        } else {
            const auto compositor = wayland::WaylandDisplay::Connect();
            if (compositor) return wayland::RunWayland(*compositor.connection, setup);
            causes.push_back(compositor.failure);
        }
    }
    for (const std::string& cause : causes) Tell(cause);
    return 1;
}

// The lock that keeps a second `zelvato --idle` of the user's from showing
// scenes on the same display: one file per display in the runtime folder.
// Without that folder there is nothing to share a lock through, and the
// run goes on.
std::optional<posix::RunLock> TakeIdleLock(bool& held_elsewhere) {
    held_elsewhere = false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return std::nullopt;
    const char* display = std::getenv(WaylandSession() ? "WAYLAND_DISPLAY" : "DISPLAY");
    std::string name = display != nullptr ? display : "";
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    auto lock = posix::RunLock::Take(std::string(runtime) + "/zelvato-idle-" + name + ".lock");
    held_elsewhere = !lock;
    return lock;
}

// Waits for the user to be idle and shows the scenes then. Between scenes
// the program holds no scene, picture, font or buffer: each scene makes its
// own and gives them back, and the memory freed goes back to the system.
int RunIdleWatcher(const Options& options, const std::string& data_folder) {
    bool held_elsewhere = false;
    const auto lock = TakeIdleLock(held_elsewhere);
    if (held_elsewhere) {
        Tell("zelvato --idle runs for this display already");
        return 1;
    }
    // A missing font is told now, not at the first scene.
    FreeTypeFonts{};
    const auto delay_ms = static_cast<std::uint32_t>(*options.idle_seconds) * 1000u;
    ChosenSource chosen = OpenIdleSource(options, delay_ms, WaylandSession());
    if (!chosen.source) {
        Tell(chosen.failure);
        return 1;
    }
    if (options.verbose) Tell("the idle source: " + chosen.source->Name());
    const std::unique_ptr<GiveWay> give_way = OpenBusGiveWay(Tell);
    StdFileReader files;
    StderrReporter reporter("zelvato");
    // A picture that cannot be read is told at the first scene only.
    ToldFailures told;
    const posix::SystemClock clock;
    IdleRunSetup idle{*options.idle_seconds, *chosen.source, *give_way,
                      [&](RunWatch& watch) {
                          int code = 0;
                          {
                              FreeTypeFonts fonts;
                              ProgramSetup scene{options, fonts, files, reporter, told, clock, data_folder, &watch};
                              code = RunScenes(scene);
                          }
                          malloc_trim(0);
                          return code;
                      },
                      {}};
    if (options.verbose) idle.verbose = Tell;
    return RunIdle(idle);
}

int Run(const Options& options, const std::string& data_folder) {
    if (options.idle_seconds) return RunIdleWatcher(options, data_folder);
    FreeTypeFonts fonts;
    StdFileReader files;
    StderrReporter reporter("zelvato");
    // Shared by every scene of the run (a monitor each, a new one per size).
    ToldFailures told;
    const posix::SystemClock clock;
    return RunScenes(ProgramSetup{options, fonts, files, reporter, told, clock, data_folder});
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        Tell(error.what());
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
    if (const auto warning = VisualWarning(options)) Tell(*warning);
    const std::string data_folder = ResolveDataFolder(options.data_dir, ProgramDir(argv[0]), IsFolder);
    try {
        return Run(options, data_folder);
    } catch (const std::exception& error) {
        // No font, a window that cannot be drawn on, a lost compositor: one
        // line.
        Tell(error.what());
    }
    return 1;
}
