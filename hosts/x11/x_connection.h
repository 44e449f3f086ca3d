// The connection to the X server for one run of a program: opened from
// $DISPLAY with the error handling of x_errors.h, closed at the end.
#pragma once

#include <X11/Xlib.h>

#include <stdexcept>
#include <string>

#include "hosts/posix/connection_attempt.h"

namespace zelvato::x11 {

// A failure that ends an X11 program before or outside its run, with the
// one line it prints.
class XFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why no display was opened, DISPLAY being `display` (null when unset): the
// line says whether the variable is unset or empty, or names the display
// that did not answer.
std::string OpenFailure(const char* display);

class XConnection {
public:
    // program: the name messages are prefixed with. Fails, with the line
    // of OpenFailure, when the display cannot be opened.
    static ConnectionAttempt<XConnection> Open(const char* program);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* Get() const { return display_; }
    // The socket to wait on for events.
    int Fd() const { return ConnectionNumber(display_); }
    std::string Name() const { return DisplayString(display_); }

private:
    explicit XConnection(Display* display) : display_(display) {}

    Display* display_;
};

}  // namespace zelvato::x11
