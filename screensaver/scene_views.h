// What a surface of a given size shows, on every host that composes into
// pixels (X11, Wayland, the page): the live scene laid out for it, or the
// preview still when it is too low for the scene to be read (XScreenSaver's
// settings preview is about 300 x 225), as the Windows preview area shows the
// still. A view draws into pixels its host presents from and says which
// rectangles changed; it never talks to the display itself, and reads time
// from the host's clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "screensaver/input_watch.h"
#include "screensaver/preview_form.h"
#include "screensaver/scene_run.h"
#include "toolkit/compositor.h"
#include "toolkit/corner_text.h"
#include "toolkit/frame_rate_meter.h"
#include "toolkit/geometry.h"

namespace zelvato {

enum class ViewKind { Preview, Live };

// Surfaces lower than this show the still.
inline constexpr int kLiveSceneMinHeight = 480;

constexpr ViewKind ViewFor(int height) { return height < kLiveSceneMinHeight ? ViewKind::Preview : ViewKind::Live; }

class View {
public:
    virtual ~View() = default;
    // When the view next needs its loop (milliseconds of the host's clock),
    // or nothing while it waits for input alone.
    virtual std::optional<std::int64_t> NextDeadline() const = 0;
    // Delivers what is due by `now` and composes what changed into the
    // view's pixels; returns the changed rectangles. Composed even while
    // nothing is shown, so the pixels are current when the surface shows
    // again.
    virtual std::vector<Rect> Update(std::int64_t now) = 0;
    // The pixels composed into (the target given, or the view's own frame,
    // made by the first Update).
    virtual PixelView Pixels() = 0;
    // From now on input ends the run by the screen saver's rules, and `end`
    // is called when it does.
    virtual void WatchInput(std::function<void()> end) = 0;
    // At most about `pixels` of work in one Update after the first frame: a
    // host whose every turn must be short (the page) has a large change, a
    // new photograph over a large screen, drawn over several turns, and the
    // next photograph loaded ahead a step a turn; the view is due again at
    // once while either goes on (NextDeadline).
    virtual void LimitRedraw(std::size_t /*pixels*/) {}
    // Input in the view's coordinates, for the screen saver's watch.
    virtual void KeyDown() {}
    virtual void ButtonDown(int /*x*/, int /*y*/) {}
    virtual void PointerAt(int /*x*/, int /*y*/) {}
};

// The live scene: one SceneRun laid out for the surface, its timers on the
// host's clock from the show, and, once input is watched, the user's input
// handed to the scene's watch.
class SceneView final : public View {
public:
    // target: the pixels to compose into, the surface's size, or an empty
    // view for a frame of the view's own (Pixels()). show_frame_rate: the
    // frame rate and load in the lower left.
    SceneView(PixelView target, int width, int height, const SceneSetup& setup, bool show_frame_rate);

    std::optional<std::int64_t> NextDeadline() const override;
    std::vector<Rect> Update(std::int64_t now) override;
    void WatchInput(std::function<void()> end) override;
    void LimitRedraw(std::size_t pixels) override;
    void KeyDown() override;
    void ButtonDown(int x, int y) override;
    void PointerAt(int x, int y) override;

    PixelView Pixels() override { return compositor_.Target(); }
    SceneRun& Run() { return run_; }

private:
    const Clock& clock_;
    DesktopShell& desktop_;
    std::int64_t shown_at_ = 0;
    Compositor compositor_;
    SceneRun run_;
    std::unique_ptr<SceneInputWatch> watch_;
    std::optional<CornerText> frame_rate_;
    FrameRateMeter meter_;
    std::size_t redraw_budget_ = Compositor::kNoBudget;
    bool closed_ = false;
};

// The preview still: the preview form (TPrvForm) made the surface's size,
// its one picture stretched over it, composed once. No timer, no data file.
// A screen saver on a screen too low for the scene watches input on it too:
// a key or a press ends it.
class PreviewView final : public View {
public:
    PreviewView(PixelView target, int width, int height, const FontEngine& fonts);

    std::optional<std::int64_t> NextDeadline() const override { return std::nullopt; }
    std::vector<Rect> Update(std::int64_t now) override;
    PixelView Pixels() override { return compositor_.Target(); }
    void WatchInput(std::function<void()> end) override { end_on_input_ = std::move(end); }
    void KeyDown() override;
    void ButtonDown(int x, int y) override;

private:
    std::function<void()> end_on_input_;
    TPrvForm form_;
    Compositor compositor_;
};

// The view for a surface of width x height, chosen by ViewFor. end_on_input:
// what ends the run when input is watched from the start; empty: none is
// (yet).
std::unique_ptr<View> MakeView(PixelView target, int width, int height, const SceneSetup& setup,
                               std::function<void()> end_on_input, bool show_frame_rate);

}  // namespace zelvato
