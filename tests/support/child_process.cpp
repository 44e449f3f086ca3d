#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace zelvato::testing {
namespace {

std::int64_t NowMillis() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv) : what_(argv.at(0)) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const int r = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    output_ = pipe_fds[0];
    if (r != 0) {
        close(output_);
        throw std::runtime_error("cannot start " + what_ + ": " + std::strerror(r));
    }
}

ChildProcess::~ChildProcess() {
    kill(pid_, SIGTERM);
    const std::int64_t give_up = NowMillis() + 5000;
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (NowMillis() > give_up) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            break;
        }
        usleep(10 * 1000);
    }
    close(output_);
}

std::string ChildProcess::ReadLine(int timeout_ms) {
    const std::int64_t give_up = NowMillis() + timeout_ms;
    std::string line;
    for (;;) {
        pollfd fd{output_, POLLIN, 0};
        const int left = static_cast<int>(give_up - NowMillis());
        if (left <= 0 || poll(&fd, 1, left) <= 0) throw std::runtime_error(what_ + " said nothing in time");
        char c = 0;
        if (read(output_, &c, 1) != 1) throw std::runtime_error(what_ + " ended before it said a line");
        if (c == '\n') return line;
        line += c;
    }
}

}  // namespace zelvato::testing
