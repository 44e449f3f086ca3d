// Something a loop waits on beside its display connection: a D-Bus
// connection, say. The loop polls Fd() for Events() until Deadline(), and
// calls Process() when the descriptor had something or the deadline came;
// Process() handles what came and never blocks. Whatever it holds already
// read but not handled makes its Deadline() now, since its descriptor
// would not wake the loop for it.
#pragma once

#include <cstdint>
#include <optional>

namespace zelvato::posix {

class Pollable {
public:
    virtual ~Pollable() = default;
    virtual int Fd() const = 0;
    virtual short Events() const = 0;
    // Milliseconds of the monotonic clock (posix::MonotonicMillis), if any.
    virtual std::optional<std::int64_t> Deadline() const = 0;
    virtual void Process() = 0;
};

}  // namespace zelvato::posix
