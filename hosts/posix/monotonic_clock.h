// Milliseconds on CLOCK_MONOTONIC, which no change of the wall clock moves:
// the time a scene run counts from its show.
#pragma once

#include <time.h>

#include <cstdint>

#include "toolkit/host.h"

namespace zelvato::posix {

inline std::int64_t MonotonicMillis() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The processor time this process has used, in microseconds: the load
// that -fps shows.
inline std::int64_t ProcessCpuMicros() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<std::int64_t>(used.tv_sec) * 1000000 + used.tv_nsec / 1000;
}

// A seed for the random generator when none is given: the wall clock's
// nanoseconds, so two runs started in the same second differ.
inline std::uint32_t ClockSeed() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint32_t>(now.tv_sec) * 2654435761u ^ static_cast<std::uint32_t>(now.tv_nsec);
}

// The clocks above, as the views read them.
class SystemClock final : public Clock {
public:
    std::int64_t NowMillis() const override { return MonotonicMillis(); }
    std::int64_t CpuMicros() const override { return ProcessCpuMicros(); }
    std::uint32_t Seed() const override { return ClockSeed(); }
};

}  // namespace zelvato::posix
