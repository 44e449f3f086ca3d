#include "tests/support/pump.h"

#include <poll.h>

#include <algorithm>
#include <cstdint>

#include "hosts/posix/monotonic_clock.h"

namespace zelvato::testing {

bool PumpUntil(const std::vector<posix::Pollable*>& pollables, const std::function<bool()>& done, int timeout_ms) {
    const std::int64_t give_up = posix::MonotonicMillis() + timeout_ms;
    while (!done()) {
        const std::int64_t now = posix::MonotonicMillis();
        if (now >= give_up) return false;
        std::int64_t wait = give_up - now;
        std::vector<pollfd> fds;
        for (posix::Pollable* p : pollables) {
            fds.push_back({p->Fd(), p->Events(), 0});
            if (auto deadline = p->Deadline()) wait = std::min(wait, std::max<std::int64_t>(*deadline - now, 0));
        }
        poll(fds.data(), fds.size(), static_cast<int>(wait));
        for (posix::Pollable* p : pollables) p->Process();
    }
    return true;
}

}  // namespace zelvato::testing
