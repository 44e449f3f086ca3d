// The page's clocks: performance.now(), which no change of the wall clock
// moves, for the time a run counts from its show; the wall clock for a seed.
#pragma once

#include <emscripten/emscripten.h>

#include <cstdint>
#include <ctime>

#include "toolkit/host.h"

namespace zelvato::web {

inline std::int64_t PageMillis() { return static_cast<std::int64_t>(emscripten_get_now()); }

// A seed for the random generator when none is given: the wall clock's
// milliseconds mixed with the page's clock, so two runs started in the same
// second differ.
inline std::uint32_t ClockSeed() {
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    return now * 2654435761u ^ static_cast<std::uint32_t>(emscripten_get_now() * 1000.0);
}

// The clocks above, as the page's view reads them. A page cannot learn the
// processor time its tab uses.
class PageClock final : public Clock {
public:
    std::int64_t NowMillis() const override { return PageMillis(); }
    std::int64_t CpuMicros() const override { return 0; }
    std::uint32_t Seed() const override { return ClockSeed(); }
};

}  // namespace zelvato::web
