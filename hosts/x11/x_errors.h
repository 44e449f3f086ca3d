// How an X11 program here handles the server's errors. Xlib's default
// handlers print a paragraph and end the process; instead, protocol errors
// are recorded for the program's loop to judge (a window that an embedder
// destroyed is the end of the run, not a failure), a trap lets a request be
// tried and its failure seen (attaching shared memory over a network,
// looking up a window id), and a lost connection ends the process with one
// line on stderr.
//
// Xlib calls its error handlers without any context of the caller's, so the
// record lives in this file's one process-wide slot; it belongs to the one
// thread that talks to the server.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace zelvato::x11 {

struct XErrorRecord {
    int code = 0;          // BadWindow, BadAccess, ...
    int request = 0;       // the major opcode of the failed request
    XID resource = 0;      // the resource it named
    std::string text;      // the server's description of the code
};

// Installs both handlers. program: the name a lost connection is reported
// under ("zelvato: lost the connection to the X server :0").
void InstallXErrorHandlers(const char* program);

// The oldest error not yet taken, outside any trap.
std::optional<XErrorRecord> TakeXError();

// While a trap lives, the errors of the requests made meanwhile belong to
// it and are not recorded for TakeXError.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the server to answer every request so far; true when one of
    // those made since the trap was set failed.
    bool Failed();

private:
    Display* display_;
};

}  // namespace zelvato::x11
