#include "hosts/x11/x_connection.h"

#include <cstdlib>

#include "hosts/x11/x_errors.h"

namespace zelvato::x11 {

XConnection::XConnection(const char* program) : display_(nullptr) {
    InstallXErrorHandlers(program);
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        throw XFailure("no display is set (DISPLAY is empty): run it in an X session or set DISPLAY");
    }
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) throw XFailure(std::string("cannot open display '") + name + "'");
}

XConnection::~XConnection() { XCloseDisplay(display_); }

}  // namespace zelvato::x11
