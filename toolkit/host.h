// What a host provides to the forms, in one place. A platform layer (Win32,
// X11, the headless lab, a test) fills in every service listed here; where a
// service means nothing on it (the headless host has no cursor), it does
// nothing rather than failing. A run is given the milliseconds that have
// passed (toolkit/scheduler.h); the views that drive runs on a real clock
// read the host's Clock.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/file_reader.h"
#include "toolkit/font.h"

namespace zelvato {

// What failed, to be told to the user: the product's own text without its
// final full stop, which the report adds, and the file it concerns when the
// text does not name it itself (a picture that cannot be decoded).
struct Failure {
    std::string text;
    std::string file;
};

// The failure as a line tells it: "<file>: <text>", or the text alone when
// it names its file itself. The hosts that write lines (stderr, the page)
// tell this, so that a decoder's text says which picture; the Windows boxes
// tell the product's text alone, as the product defines them.
inline std::string FailureLine(const Failure& failure) {
    return failure.file.empty() ? failure.text : failure.file + ": " + failure.text;
}

// Reports an error raised inside an event handler.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void ReportError(const Failure& failure) = 0;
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

// For hosts and tests with no desktop around the form.
class NullDesktop final : public DesktopShell {
public:
    void HideTaskbarWindow() override {}
    void ShowCursor(bool) override {}
    void InputMethodOff() override {}
};

// The host's clocks, for what runs the scene on real time.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds of a clock that no change of the wall clock moves.
    virtual std::int64_t NowMillis() const = 0;
    // The processor time the program has used, in microseconds (the load
    // the frame-rate corner shows), or 0 where the platform does not say.
    virtual std::int64_t CpuMicros() const = 0;
    // A seed for the random generator when none is given, differing between
    // two runs started in the same second.
    virtual std::uint32_t Seed() const = 0;
};

// Every service of a host, as a run of a form receives them.
struct HostServices {
    const FontEngine& fonts;  // measuring and rasterising text
    const FileReader& files;  // reading picture files
    ErrorReporter& errors;    // telling the user what failed
    DesktopShell& desktop;    // taskbar window, cursor, input method
};

}  // namespace zelvato
