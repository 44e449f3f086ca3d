#include "hosts/x11/x_errors.h"

#include <unistd.h>

#include <cstdio>
#include <deque>

namespace zelvato::x11 {

namespace {

// The one slot Xlib's context-free handlers can reach (see the header).
struct ErrorState {
    const char* program = "x11";
    std::deque<XErrorRecord> recorded;
    int trap_depth = 0;
    int trapped = 0;  // errors seen while a trap was set
};

ErrorState& State() {
    static ErrorState state;
    return state;
}

int OnError(Display* display, XErrorEvent* event) {
    ErrorState& state = State();
    if (state.trap_depth > 0) {
        ++state.trapped;
        return 0;
    }
    XErrorRecord record;
    record.code = event->error_code;
    record.request = event->request_code;
    record.resource = event->resourceid;
    char text[256] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    record.text = text;
    // A run that fails the same way every tick keeps only the first few.
    if (state.recorded.size() < 64) state.recorded.push_back(std::move(record));
    return 0;
}

[[noreturn]] int OnIoError(Display* display) {
    const char* name = display != nullptr ? DisplayString(display) : "";
    std::fprintf(stderr, "%s: lost the connection to the X server %s\n", State().program, name);
    std::fflush(stderr);
    // Nothing of the run can be saved or drawn any more, and the connection's
    // structures may be half torn down: end without running destructors.
    _exit(1);
}

}  // namespace

void InstallXErrorHandlers(const char* program) {
    State().program = program;
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnIoError);
}

std::optional<XErrorRecord> TakeXError() {
    ErrorState& state = State();
    if (state.recorded.empty()) return std::nullopt;
    XErrorRecord first = std::move(state.recorded.front());
    state.recorded.pop_front();
    return first;
}

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
    // Errors of earlier requests are not this trap's.
    XSync(display_, False);
    ErrorState& state = State();
    if (state.trap_depth++ == 0) state.trapped = 0;
}

XErrorTrap::~XErrorTrap() {
    XSync(display_, False);
    --State().trap_depth;
}

bool XErrorTrap::Failed() {
    XSync(display_, False);
    return State().trapped > 0;
}

}  // namespace zelvato::x11
