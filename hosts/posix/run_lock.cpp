#include "hosts/posix/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zelvato::posix {

std::optional<RunLock> RunLock::Take(const std::string& path) {
    // O_NOFOLLOW: a link planted in the folder does not lead the open
    // elsewhere.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return std::nullopt;
        throw std::runtime_error("cannot lock " + path + ": " + std::strerror(error));
    }
    return RunLock(fd);
}

RunLock::~RunLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace zelvato::posix
