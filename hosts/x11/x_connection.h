// The connection to the X server for one run of a program: opened from
// $DISPLAY with the error handling of x_errors.h, closed at the end.
#pragma once

#include <X11/Xlib.h>

#include <stdexcept>
#include <string>

namespace zelvato::x11 {

// A failure that ends an X11 program before or outside its run, with the
// one line it prints.
class XFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XConnection {
public:
    // program: the name messages are prefixed with. Throws XFailure when
    // the display cannot be opened.
    explicit XConnection(const char* program);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* Get() const { return display_; }
    // The socket to wait on for events.
    int Fd() const { return ConnectionNumber(display_); }
    std::string Name() const { return DisplayString(display_); }

private:
    Display* display_;
};

}  // namespace zelvato::x11
