// The one rule for telling the user that a data picture failed: the first
// time a file fails, and not again. The load is still tried every time, so a
// file put right meanwhile is used. Without its data folder the scene would
// otherwise fail the same few ways every three seconds for as long as it runs
// (an error box each time on Windows, a line in XScreenSaver's log on Linux).
//
// One log serves every run that shares it: a program that starts the scene
// again (a new size, another monitor) passes the same log to each run, so a
// file is told once per process.
#pragma once

#include <set>
#include <string>

namespace zelvato {

class ToldFailures {
public:
    // True the first time `path` fails: then it is to be told.
    bool FirstFailure(const std::string& path) { return files_.insert(path).second; }

private:
    std::set<std::string> files_;
};

}  // namespace zelvato
