// Where the Linux programs report what failed in the scene (a picture that
// cannot be opened): one line on stderr, the program's name, ": " and the
// product's own text with its full stop. XScreenSaver writes zelvato's lines
// to its log. The run goes on.
#pragma once

#include <iostream>
#include <set>
#include <string>

#include "toolkit/host.h"

namespace zelvato {

class StderrReporter final : public ErrorReporter {
public:
    explicit StderrReporter(std::string program, std::ostream& out = std::cerr)
        : prefix_(std::move(program) + ": "), out_(out) {}

    // The one rule for repeated failures: a message is written the first
    // time only. Without its data folder the scene fails the same few ways
    // every three seconds, and a log read the next morning should not hold
    // thousands of the same line; a different failure is always written.
    void ReportError(const std::string& message) override {
        if (!reported_.insert(message).second) return;
        out_ << prefix_ << message << ".\n" << std::flush;
    }

private:
    std::string prefix_;
    std::ostream& out_;
    std::set<std::string> reported_;
};

}  // namespace zelvato
