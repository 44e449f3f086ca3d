// A lock that only one process at a time holds: a file in the user's
// runtime folder, locked with flock(), which the kernel lets go when the
// process ends however it ends. No stale lock survives a crash.
#pragma once

#include <optional>
#include <string>

namespace zelvato::posix {

class RunLock {
public:
    // Takes the lock of `path`; nothing when another process holds it.
    // Throws std::runtime_error when the file cannot be opened.
    static std::optional<RunLock> Take(const std::string& path);
    RunLock(RunLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RunLock& operator=(RunLock&&) = delete;
    RunLock(const RunLock&) = delete;
    ~RunLock();

private:
    explicit RunLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace zelvato::posix
