// The services a host provides to the forms, besides the font engine
// (toolkit/font.h), the file reader (toolkit/file_reader.h) and the timer
// scheduler (toolkit/scheduler.h). Every host implements all of them; a host
// where a service means nothing (the headless one has no cursor) says so by
// doing nothing, never by failing.
#pragma once

#include <string>

namespace zelvato {

// Reports an error raised inside an event handler. The message is the full
// user-facing text without its final full stop, which the report adds.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void ReportError(const std::string& message) = 0;
};

// The desktop around a full-screen form: the taskbar button, the cursor and
// the input method.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    virtual void HideTaskbarWindow() = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual void InputMethodOff() = 0;
};

}  // namespace zelvato
