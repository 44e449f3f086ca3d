#include "hosts/x11/x_connection.h"

#include <cstdlib>

#include "hosts/x11/x_errors.h"

namespace zelvato::x11 {

std::string OpenFailure(const char* display) {
    if (display == nullptr || *display == '\0') {
        return std::string("no display is set (DISPLAY is ") + (display == nullptr ? "unset" : "empty") +
               "): run it in an X session or set DISPLAY";
    }
    return std::string("cannot open display '") + display + "'";
}

ConnectionAttempt<XConnection> XConnection::Open(const char* program) {
    InstallXErrorHandlers(program);
    const char* name = std::getenv("DISPLAY");
    // Without a name there is nothing to try; the line says which it is.
    Display* display = name != nullptr && *name != '\0' ? XOpenDisplay(nullptr) : nullptr;
    if (display == nullptr) return ConnectionAttempt<XConnection>::Failed(OpenFailure(name));
    return {std::unique_ptr<XConnection>(new XConnection(display)), {}};
}

XConnection::~XConnection() { XCloseDisplay(display_); }

}  // namespace zelvato::x11
