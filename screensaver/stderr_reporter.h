// Where the Linux programs report what failed in the scene (a picture that
// cannot be opened or decoded): one line on stderr, the program's name, ": "
// and the failure's line (FailureLine: the file, when the product's text does
// not name it, before that text) with its full stop. XScreenSaver writes
// zelvato's lines to its log. The run goes on.
#pragma once

#include <iostream>
#include <string>

#include "toolkit/host.h"

namespace zelvato {

class StderrReporter final : public ErrorReporter {
public:
    explicit StderrReporter(std::string program, std::ostream& out = std::cerr)
        : prefix_(std::move(program) + ": "), out_(out) {}

    // Each report is written: the scene tells a failure once
    // (screensaver/told_failures.h).
    void ReportError(const Failure& failure) override {
        out_ << prefix_ << FailureLine(failure) << ".\n" << std::flush;
    }

private:
    std::string prefix_;
    std::ostream& out_;
};

}  // namespace zelvato
