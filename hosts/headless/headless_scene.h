// The scene run headless on a virtual clock: FormCreate and FormShow at t = 0,
// then the timers fired at their exact due times. Used by zelvato-lab and by
// tests that need a whole run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screensaver/scene_form.h"
#include "toolkit/std_file_reader.h"

namespace zelvato {

// Errors go to a callback (stderr in the tool, a list in tests).
class CallbackReporter final : public ErrorReporter {
public:
    explicit CallbackReporter(std::function<void(const std::string&)> sink) : sink_(std::move(sink)) {}
    void ReportError(const std::string& message) override { sink_(message + "."); }

private:
    std::function<void(const std::string&)> sink_;
};

// There is no desktop around a headless form.
class NoDesktop final : public DesktopShell {
public:
    void HideTaskbarWindow() override {}
    void ShowCursor(bool) override {}
    void InputMethodOff() override {}
};

class HeadlessScene {
public:
    // data_dir: the folder holding ZelvatoData (native path).
    HeadlessScene(const FontEngine& fonts, const Screen& screen, std::uint32_t seed, const std::string& data_dir,
                  std::function<void(const std::string&)> error_sink);

    TElevatorScrForm& Form() { return *form_; }
    TimerScheduler& Timers() { return timers_; }

    // Fires every timer due up to and including `until_ms`, one event at a
    // time, calling after_event with the time and the kind ('E' elevator,
    // 'S' scene timer) after each.
    void RunUntil(Millis until_ms, const std::function<void(Millis, char)>& after_event = {});

private:
    StdFileReader files_;
    CallbackReporter errors_;
    NoDesktop desktop_;
    RandomGenerator random_;
    TimerScheduler timers_;
    std::unique_ptr<TElevatorScrForm> form_;
    std::unique_ptr<SceneServices> services_;
};

}  // namespace zelvato
