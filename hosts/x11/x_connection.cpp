#include "hosts/x11/x_connection.h"

#include <cstdlib>

#include "hosts/x11/x_errors.h"

namespace zelvato::x11 {

XConnection::XConnection(const char* program) : display_(nullptr) {
    InstallXErrorHandlers(program);
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        const char* name = std::getenv("DISPLAY");
        throw XFailure(std::string("cannot open display '") + (name != nullptr ? name : "") + "'");
    }
}

XConnection::~XConnection() { XCloseDisplay(display_); }

}  // namespace zelvato::x11
