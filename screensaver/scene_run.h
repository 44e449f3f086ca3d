// One run of the scene: the form laid out for a screen, its two timers on one
// scheduler, the random generator and the services the form uses. Every host
// drives the scene through it the same way: Show once, then RunDue whenever
// time has passed (a real clock), or RunUntil on a virtual one; between the
// two, the host composes the form and presents what changed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "screensaver/scene_form.h"
#include "toolkit/host.h"
#include "toolkit/random.h"
#include "toolkit/scheduler.h"

namespace zelvato {

// Everything a host passes to the runs of the scene it starts, one per
// screen or window: its services and clock, where the data pictures lie
// (ending in the separator of the host's paths), the failures told already,
// the screen's density and, for a reproducible run, the seed (nothing: one
// from the host's clock).
struct SceneSetup {
    HostServices services;
    const Clock& clock;
    std::string data_folder;
    ToldFailures* told = nullptr;
    int pixels_per_inch = 96;
    std::optional<std::uint32_t> seed;
};

class SceneRun {
public:
    // Loads the scene form for `screen` (design bounds, density scaling,
    // FormCreate). data_folder is the folder of the data pictures, ending in
    // the separator of the host's paths: where it lies is the host's rule
    // (beside the program on Windows). told: the failures told already, for
    // a host that runs the scene more than once; nothing: the run's own.
    SceneRun(const HostServices& host, const Screen& screen, std::string data_folder, ToldFailures* told = nullptr);
    SceneRun(const SceneRun&) = delete;
    SceneRun& operator=(const SceneRun&) = delete;

    // FormShow, at time 0 of the run's clock, with the seed the host took
    // from its clock.
    void Show(std::uint32_t clock_seed);

    // Delivers, one at a time, every timer event due by `now` (milliseconds
    // since Show). Returns the number of events.
    int RunDue(Millis now);
    // When the next timer event is due, if any timer runs.
    std::optional<Millis> NextDue() const { return timers_.NextDue(); }

    // For virtual clocks: every event due up to and including `until`, with
    // after_event called after each with its time and kind ('E' the elevator
    // tick, 'S' the scene timer).
    void RunUntil(Millis until, const std::function<void(Millis, char)>& after_event = {});

    TElevatorScrForm& Form() { return *form_; }
    const TElevatorScrForm& Form() const { return *form_; }
    TimerScheduler& Timers() { return timers_; }
    RandomGenerator& Random() { return random_; }

private:
    TimerScheduler timers_;
    RandomGenerator random_;
    ToldFailures own_told_;
    SceneServices services_;
    std::unique_ptr<TElevatorScrForm> form_;
};

}  // namespace zelvato
