// The least an X client waking ten times a second can cost: it waits 100 ms
// on its connection, sends the server one request (a NoOp) and flushes,
// for ever. Nothing is drawn. x11_cpu.sh measures it beside zelvato and
// pacman, so the figures show how much of a tick's cost is only the waking
// and the talking, on the machine the figures come from.
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "zelvato_waking_loop: cannot open the display\n");
        return 1;
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (true) {
        poll(&fd, 1, 100);
        // The server sends nothing unasked; read what it may have sent anyway.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        XNoOp(display);
        XFlush(display);
    }
}
