// A program a test starts and reads from (a bus daemon, a fake service):
// its standard output comes through a pipe, and it is ended by its process
// id when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zelvato::testing {

class ChildProcess {
public:
    // Starts argv[0], looked up in PATH; throws std::runtime_error when it
    // cannot.
    explicit ChildProcess(const std::vector<std::string>& argv);
    // SIGTERM, then SIGKILL if it has not ended within a few seconds.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line it writes, without its newline; throws when none comes
    // within `timeout_ms` or the output ends first.
    std::string ReadLine(int timeout_ms);

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string what_;  // its command, for messages
};

}  // namespace zelvato::testing
