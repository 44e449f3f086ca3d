// Tells each thing that is missing once: a bus or a service that is not
// there stays so for a while, and the watcher asks about it at every idle
// period.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>

namespace zelvato::program {

class ToldOnce {
public:
    using Teller = std::function<void(const std::string&)>;
    explicit ToldOnce(Teller tell) : tell_(std::move(tell)) {}

    // `topic` names what is missing; `line` may carry the details of this
    // time, which do not make it new.
    void Tell(const std::string& topic, const std::string& line) {
        if (told_.insert(topic).second && tell_) tell_(line);
    }

private:
    Teller tell_;
    std::set<std::string> told_;
};

}  // namespace zelvato::program
