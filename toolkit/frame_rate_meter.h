// The frame rate and the load a host shows when asked (XScreenSaver's -fps):
// frames drawn a second, and the processor time the program took as a share
// of the time that passed, both over the last second or more.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace zelvato {

class FrameRateMeter {
public:
    // What the corner shows before the first second has passed.
    static std::string FirstText() { return Text(0.0, 0.0); }

    // One turn of the host's loop at `now_ms` (any steady clock), the process
    // having used `cpu_us` microseconds of processor time so far; `drew`: a
    // frame was drawn on this turn. Returns the new text once a second or
    // more has passed since the last one.
    std::optional<std::string> Turn(std::int64_t now_ms, std::int64_t cpu_us, bool drew) {
        if (!since_ms_) {
            // The first turn starts the count; its frame came before it.
            since_ms_ = now_ms;
            cpu_since_us_ = cpu_us;
            return std::nullopt;
        }
        if (drew) ++frames_;
        const std::int64_t elapsed_ms = now_ms - *since_ms_;
        if (elapsed_ms < 1000) return std::nullopt;
        const double fps = frames_ * 1000.0 / static_cast<double>(elapsed_ms);
        const double load = static_cast<double>(cpu_us - cpu_since_us_) / 10.0 / static_cast<double>(elapsed_ms);
        since_ms_ = now_ms;
        cpu_since_us_ = cpu_us;
        frames_ = 0;
        return Text(fps, load);
    }

    // The two lines, as XScreenSaver's display modes write them.
    static std::string Text(double fps, double load_percent) {
        char text[64];
        std::snprintf(text, sizeof text, "FPS: %.1f\rLoad: %.1f%%", fps, load_percent);
        return text;
    }

private:
    std::optional<std::int64_t> since_ms_;
    std::int64_t cpu_since_us_ = 0;
    int frames_ = 0;
};

}  // namespace zelvato
