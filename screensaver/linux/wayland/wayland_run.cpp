#include "screensaver/linux/wayland/wayland_run.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "hosts/posix/monotonic_clock.h"
#include "hosts/posix/signal_watch.h"
#include "hosts/wayland/libdecor_library.h"
#include "hosts/wayland/seat.h"
#include "screensaver/linux/input_rules.h"
#include "screensaver/linux/loop_rules.h"
#include "screensaver/linux/wayland/scene_surface.h"

namespace zelvato::wayland {

namespace {

using program::DrawMode;
using program::InputRule;

// The desktop around the screen saver on Wayland: the cursor, through the
// seat (there may be none, or not yet). A layer surface has no taskbar
// entry, and keys are read without an input method.
class WaylandDesktop final : public DesktopShell {
public:
    explicit WaylandDesktop(const std::unique_ptr<Seat>& seat) : seat_(seat) {}
    void HideTaskbarWindow() override {}
    void ShowCursor(bool show) override {
        if (seat_) seat_->ShowCursor(show);
    }
    void InputMethodOff() override {}

private:
    const std::unique_ptr<Seat>& seat_;
};

class WaylandRun final : public InputHandler {
public:
    WaylandRun(WaylandDisplay& display, const program::ProgramSetup& setup)
        : display_(display),
          setup_(setup),
          mode_(setup.options.mode),
          input_(program::InputRuleFor(mode_)),
          signals_({SIGTERM, SIGINT, SIGHUP}) {}
    // The outputs' notices name this run: they stop with it, however it ended.
    ~WaylandRun() override {
        display_.AllOutputs().on_ready = nullptr;
        display_.AllOutputs().on_gone = nullptr;
    }
    WaylandRun(const WaylandRun&) = delete;
    WaylandRun& operator=(const WaylandRun&) = delete;

    int Run();

    bool Owns(wl_surface* surface) const override { return Find(surface) != nullptr; }
    void Key(wl_surface* surface, std::uint32_t keysym) override;
    void Pointer(wl_surface* surface, double x, double y, bool press) override;

private:
    SurfaceRole CoverRole() const;
    void Cover(const Output& output);
    void MakeWindow();
    std::unique_ptr<View> MakeView(int width, int height, int pixels_per_inch);
    SceneSurface* Find(wl_surface* surface) const;
    std::optional<int> Wait();

    WaylandDisplay& display_;
    const program::ProgramSetup& setup_;
    DrawMode mode_;
    InputRule input_;
    posix::SignalWatch signals_;
    std::unique_ptr<Seat> seat_;
    // The frames of a window where the compositor draws none; it outlives
    // the surfaces it frames.
    std::unique_ptr<Libdecor> libdecor_;
    WaylandDesktop full_screen_desktop_{seat_};
    NullDesktop no_desktop_;
    std::vector<std::unique_ptr<SceneSurface>> surfaces_;
    bool ended_ = false;
};

SurfaceRole WaylandRun::CoverRole() const {
    if (mode_ == DrawMode::Background) return SurfaceRole::Background;
    return display_.LayerShell() != nullptr ? SurfaceRole::Overlay : SurfaceRole::FullScreen;
}

void WaylandRun::Cover(const Output& output) {
    for (const auto& s : surfaces_) {
        if (s->CoveredOutput() == &output) {
            s->OutputsChanged();  // its scale may be new
            return;
        }
    }
    surfaces_.push_back(std::make_unique<SceneSurface>(
        display_, CoverRole(), &output, PixelSize{},
        [this](int w, int h, int dpi) { return MakeView(w, h, dpi); }, nullptr));
}

void WaylandRun::MakeWindow() {
    const PixelSize size = setup_.options.window_size.value_or(program::kDefaultWindowSize);
    if (display_.DecorationManager() == nullptr) {
        // A window that cannot be moved or closed with the mouse is still
        // a window: told once, and the run goes on.
        std::string failure;
        libdecor_ = Libdecor::Open(display_.Get(), failure);
        if (!libdecor_) setup_.reporter.ReportError(Failure{"the window has no frame (libdecor: " + failure + ")", ""});
    }
    surfaces_.push_back(std::make_unique<SceneSurface>(
        display_, SurfaceRole::Window, nullptr, size, [this](int w, int h, int dpi) { return MakeView(w, h, dpi); },
        libdecor_.get()));
}

std::unique_ptr<View> WaylandRun::MakeView(int width, int height, int pixels_per_inch) {
    // Only the screen saver ends on input; a window ends on its own keys.
    std::function<void()> end_on_input;
    if (input_ == InputRule::ScreenSaver) end_on_input = [this] { ended_ = true; };
    DesktopShell& desktop = program::SceneDesktop(mode_, full_screen_desktop_, no_desktop_);
    return zelvato::MakeView(PixelView{}, width, height, setup_.Scene(desktop, pixels_per_inch),
                             std::move(end_on_input), setup_.options.show_frame_rate);
}

SceneSurface* WaylandRun::Find(wl_surface* surface) const {
    for (const auto& s : surfaces_) {
        if (s->Surface() == surface) return s.get();
    }
    return nullptr;
}

void WaylandRun::Key(wl_surface*, std::uint32_t keysym) {
    switch (program::KeyActionFor(input_, keysym)) {
        case program::KeyAction::End:
            ended_ = true;
            break;
        case program::KeyAction::ToScenes:
            for (const auto& s : surfaces_) {
                if (!ended_) s->KeyDown();
            }
            break;
        case program::KeyAction::Ignore:
            break;
    }
}

void WaylandRun::Pointer(wl_surface* surface, double x, double y, bool press) {
    if (input_ != InputRule::ScreenSaver) return;
    if (SceneSurface* s = Find(surface)) s->Pointer(x, y, press);
}

int WaylandRun::Run() {
    const bool covers = mode_ == DrawMode::FullScreen || mode_ == DrawMode::Background;
    if (mode_ == DrawMode::Background && display_.LayerShell() == nullptr) {
        throw WaylandFailure("--background needs a compositor with wlr-layer-shell (sway, Hyprland, KDE, wayfire...)");
    }
    if (display_.LayerShell() == nullptr && display_.WmBase() == nullptr) {
        throw WaylandFailure("the Wayland compositor offers neither wlr-layer-shell nor xdg-shell");
    }
    if (wl_seat* seat = display_.BindSeat()) {
        seat_ = std::make_unique<Seat>(seat, display_.Compositor(), display_.Shm(), *this);
    }
    Outputs& outputs = display_.AllOutputs();
    if (covers) {
        // Outputs that come during the run get a scene; those that go take
        // theirs with them, and the run goes on.
        outputs.on_ready = [this](const Output& o) { Cover(o); };
        outputs.on_gone = [this](const Output& o) {
            for (const auto& s : surfaces_) s->OutputGone(o);
            std::erase_if(surfaces_, [](const auto& s) { return s->Closed(); });
        };
        for (const auto& o : outputs.All()) {
            if (o->ready) Cover(*o);
        }
    } else {
        // The window's scale follows the outputs it enters.
        outputs.on_ready = [this](const Output&) {
            for (const auto& s : surfaces_) s->OutputsChanged();
        };
        outputs.on_gone = [this](const Output& o) {
            for (const auto& s : surfaces_) s->OutputGone(o);
        };
        MakeWindow();
    }
    while (true) {
        if (ended_ || (setup_.watch != nullptr && setup_.watch->Ended())) break;
        std::erase_if(surfaces_, [](const auto& s) { return s->Closed(); });
        // A window closed by the compositor ends the run; a screen saver
        // whose outputs all went waits for one to come back.
        if (!covers && surfaces_.empty()) break;
        const std::int64_t now = posix::MonotonicMillis();
        for (const auto& s : surfaces_) {
            if (!ended_) s->Update(now);
        }
        if (ended_) break;
        if (const auto end = Wait()) return *end;
    }
    return 0;
}

std::optional<int> WaylandRun::Wait() {
    // Events queued already (read along with a roundtrip or another's reply)
    // are handled, and looked at by the loop, before it sleeps.
    if (!display_.BeginRead()) return std::nullopt;
    // A full socket sends the rest once it drains, so the wait is for that
    // too; the compositor is reading, or the connection would have failed.
    const bool sent = display_.FlushPrepared();
    program::Wake wake;
    for (const auto& s : surfaces_) wake.At(s->NextDeadline());
    const short events = sent ? POLLIN : static_cast<short>(POLLIN | POLLOUT);
    const program::Woken woken =
        program::WaitFor(display_.Fd(), events, signals_, wake.TimeoutFrom(posix::MonotonicMillis()), setup_.watch);
    display_.EndRead((woken.connection & (POLLIN | POLLHUP | POLLERR)) != 0);
    if (woken.error != 0) {
        throw WaylandFailure(std::string("waiting for the Wayland compositor failed: ") + std::strerror(woken.error));
    }
    if (woken.end_signal) return 0;  // ended from outside: a clean end
    return std::nullopt;
}

}  // namespace

int RunWayland(WaylandDisplay& display, const program::ProgramSetup& setup) {
    WaylandRun run(display, setup);
    const int code = run.Run();
    display.Flush();
    return code;
}

}  // namespace zelvato::wayland
