// Where the Linux program reports what failed in the scene (a picture that
// cannot be opened): one line on stderr, "zelvato: " and the product's own
// text, which XScreenSaver writes to its log. The run goes on.
#pragma once

#include <iostream>
#include <set>
#include <string>

#include "toolkit/host.h"

namespace zelvato::x11 {

class StderrReporter final : public ErrorReporter {
public:
    explicit StderrReporter(std::ostream& out = std::cerr) : out_(out) {}

    // A failure already reported is not written again: without its data
    // folder the scene fails the same few ways every three seconds, and a
    // log read the next morning should not hold thousands of the same line.
    void ReportError(const std::string& message) override {
        if (!reported_.insert(message).second) return;
        out_ << "zelvato: " << message << ".\n" << std::flush;
    }

private:
    std::ostream& out_;
    std::set<std::string> reported_;
};

}  // namespace zelvato::x11
