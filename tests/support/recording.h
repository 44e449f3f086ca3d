// Fakes of the host's services that record what the scene asked of them.
#pragma once

#include <string>
#include <vector>

#include "toolkit/host.h"

namespace zelvato::testing {

// Every report as a line tells it (the Linux programs, the page), with its
// final full stop, and the failures as they came.
class RecordingReporter final : public ErrorReporter {
public:
    void ReportError(const Failure& failure) override {
        messages.push_back(FailureLine(failure) + ".");
        failures.push_back(failure);
    }
    std::vector<std::string> messages;
    std::vector<Failure> failures;
};

// What was asked of the desktop. The cursor's display count starts at 0, as
// the system's does, and the cursor shows while it is not negative.
class RecordingDesktop final : public DesktopShell {
public:
    void HideTaskbarWindow() override { taskbar_hidden = true; }
    void ShowCursor(bool show) override { cursor_count += show ? 1 : -1; }
    void InputMethodOff() override { input_method_off = true; }
    int cursor_count = 0;
    bool taskbar_hidden = false;
    bool input_method_off = false;
};

}  // namespace zelvato::testing
