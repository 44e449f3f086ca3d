// Fakes of the host's services that record what the scene asked of them.
#pragma once

#include <string>
#include <vector>

#include "toolkit/host.h"

namespace zelvato::testing {

// Every report as the user would read it, with its final full stop.
class RecordingReporter final : public ErrorReporter {
public:
    void ReportError(const std::string& message) override { messages.push_back(message + "."); }
    std::vector<std::string> messages;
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
