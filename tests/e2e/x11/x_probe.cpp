// zelvato-xprobe: what the end-to-end tests of the Linux program need from
// the X server that xdotool and xprop do not give.
//
//   zelvato-xprobe host W H           a plain window at 0,0 for --window-id;
//                                      prints its id, then obeys lines on
//                                      stdin: "resize W H", "cover" (all of it),
//                                      "cover X Y W H" (a part), "uncover",
//                                      "destroy" (each answered "ok")
//   zelvato-xprobe record MS          every PutImage and ShmPutImage any
//                                      client sends for MS milliseconds, one
//                                      line each: "put|shm X Y W H"
//   zelvato-xprobe motion WIN X Y N   N synthetic pointer movements to X,Y
//   zelvato-xprobe press WIN X Y B    a synthetic press of button B at X,Y
//   zelvato-xprobe delete WIN         the window manager's close request
//   zelvato-xprobe cursor             the pointer's cursor now: "W H OPAQUE",
//                                      OPAQUE its pixels that are not clear
//   zelvato-xprobe find CLASS         the windows named CLASS: "0xID WxH+X+Y"
//   zelvato-xprobe grab               takes the keyboard, prints "grabbed" and
//                                      holds it until stdin closes
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/record.h>
#include <X11/extensions/shmproto.h>
#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

Display* Open() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "zelvato-xprobe: cannot open the display\n");
        std::exit(2);
    }
    return d;
}

long long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

int Host(int w, int h) {
    Display* d = Open();
    const Window root = DefaultRootWindow(d);
    XSetWindowAttributes a{};
    a.background_pixel = 0xFF00FF;  // magenta: whatever is not drawn over shows
    a.override_redirect = True;
    const Window win = XCreateWindow(d, root, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                                     CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
    a.background_pixel = 0x00FFFF;
    const Window cover =
        XCreateWindow(d, root, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
    XMapWindow(d, win);
    XSync(d, False);
    std::printf("0x%lx\n", win);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        unsigned nw = 0, nh = 0;
        int cx = 0, cy = 0;
        if (std::sscanf(line.c_str(), "cover %d %d %u %u", &cx, &cy, &nw, &nh) == 4) {
            XMoveResizeWindow(d, cover, cx, cy, nw, nh);
            XMapRaised(d, cover);
        } else if (std::sscanf(line.c_str(), "resize %u %u", &nw, &nh) == 2) {
            XResizeWindow(d, win, nw, nh);
            XResizeWindow(d, cover, nw, nh);
        } else if (line == "cover") {
            XWindowAttributes a{};
            XGetWindowAttributes(d, win, &a);
            XMoveResizeWindow(d, cover, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height));
            XMapRaised(d, cover);
        } else if (line == "uncover") {
            XUnmapWindow(d, cover);
        } else if (line == "destroy") {
            XDestroyWindow(d, win);
        } else if (line == "quit") {
            break;
        }
        XSync(d, False);
        std::printf("ok\n");
        std::fflush(stdout);
    }
    XCloseDisplay(d);
    return 0;
}

int HoldKeyboard() {
    Display* d = Open();
    if (XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess) {
        std::fprintf(stderr, "zelvato-xprobe: the keyboard could not be taken\n");
        return 1;
    }
    XSync(d, False);
    std::printf("grabbed\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    XCloseDisplay(d);
    return 0;
}

struct RecordState {
    int shm_opcode = -1;
};

std::uint16_t U16(const unsigned char* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
std::int16_t S16(const unsigned char* p) {
    std::int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void OnRecord(XPointer closure, XRecordInterceptData* data) {
    const auto* state = reinterpret_cast<const RecordState*>(closure);
    if (data->category == XRecordFromClient && data->data_len > 0) {
        const unsigned char* r = data->data;
        if (r[0] == X_PutImage) {
            // drawable, gc, width, height, dstX, dstY
            std::printf("put %d %d %u %u\n", S16(r + 16), S16(r + 18), U16(r + 12), U16(r + 14));
        } else if (r[0] == state->shm_opcode && r[1] == X_ShmPutImage) {
            // srcWidth, srcHeight at 20, dstX, dstY at 24
            std::printf("shm %d %d %u %u\n", S16(r + 24), S16(r + 26), U16(r + 20), U16(r + 22));
        }
    }
    XRecordFreeData(data);
}

int Record(int ms) {
    Display* control = Open();
    Display* data = Open();
    RecordState state;
    int event = 0, error = 0;
    XQueryExtension(control, "MIT-SHM", &state.shm_opcode, &event, &error);
    XRecordRange* core = XRecordAllocRange();
    core->core_requests.first = X_PutImage;
    core->core_requests.last = X_PutImage;
    XRecordRange* shm = XRecordAllocRange();
    shm->ext_requests.ext_major.first = static_cast<unsigned char>(state.shm_opcode);
    shm->ext_requests.ext_major.last = static_cast<unsigned char>(state.shm_opcode);
    shm->ext_requests.ext_minor.first = X_ShmPutImage;
    shm->ext_requests.ext_minor.last = X_ShmPutImage;
    XRecordRange* ranges[] = {core, shm};
    XRecordClientSpec clients = XRecordAllClients;
    const XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, ranges, state.shm_opcode > 0 ? 2 : 1);
    XSync(control, False);
    if (!XRecordEnableContextAsync(data, context, OnRecord, reinterpret_cast<XPointer>(&state))) {
        std::fprintf(stderr, "zelvato-xprobe: cannot record\n");
        return 2;
    }
    std::printf("recording\n");
    std::fflush(stdout);
    const long long end = NowMs() + ms;
    while (NowMs() < end) {
        pollfd fd{ConnectionNumber(data), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::max(1LL, end - NowMs())));
        XRecordProcessReplies(data);
    }
    XRecordDisableContext(control, context);
    XSync(control, False);
    XRecordProcessReplies(data);
    XRecordFreeContext(control, context);
    XFree(core);
    XFree(shm);
    XCloseDisplay(data);
    XCloseDisplay(control);
    std::fflush(stdout);
    return 0;
}

int Motion(Window win, int x, int y, int count) {
    Display* d = Open();
    for (int i = 0; i < count; ++i) {
        XEvent e{};
        e.xmotion.type = MotionNotify;
        e.xmotion.display = d;
        e.xmotion.window = win;
        e.xmotion.root = DefaultRootWindow(d);
        e.xmotion.x = x;
        e.xmotion.y = y;
        e.xmotion.x_root = x;
        e.xmotion.y_root = y;
        e.xmotion.same_screen = True;
        XSendEvent(d, win, False, PointerMotionMask, &e);
    }
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}

int Press(Window win, int x, int y, unsigned button) {
    Display* d = Open();
    XEvent e{};
    e.xbutton.type = ButtonPress;
    e.xbutton.display = d;
    e.xbutton.window = win;
    e.xbutton.root = DefaultRootWindow(d);
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.x_root = x;
    e.xbutton.y_root = y;
    e.xbutton.button = button;
    e.xbutton.same_screen = True;
    XSendEvent(d, win, False, ButtonPressMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}

int Delete(Window win) {
    Display* d = Open();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = win;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, win, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}

int PrintCursor() {
    Display* d = Open();
    XFixesCursorImage* image = XFixesGetCursorImage(d);
    if (image == nullptr) return 2;
    int opaque = 0;
    for (int i = 0; i < image->width * image->height; ++i) {
        if ((image->pixels[i] >> 24) != 0) ++opaque;
    }
    std::printf("%d %d %d\n", image->width, image->height, opaque);
    XFree(image);
    XCloseDisplay(d);
    return 0;
}

void FindIn(Display* d, Window w, const char* cls) {
    XClassHint hint{};
    if (XGetClassHint(d, w, &hint)) {
        if (hint.res_class != nullptr && std::strcmp(hint.res_class, cls) == 0) {
            XWindowAttributes a{};
            XGetWindowAttributes(d, w, &a);
            std::printf("0x%lx %dx%d+%d+%d %s\n", w, a.width, a.height, a.x, a.y,
                        a.map_state == IsViewable ? "viewable" : "unmapped");
        }
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; ++i) FindIn(d, children[i], cls);
        if (children != nullptr) XFree(children);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "host" && argc == 4) return Host(std::atoi(argv[2]), std::atoi(argv[3]));
    if (cmd == "record" && argc == 3) return Record(std::atoi(argv[2]));
    if (cmd == "motion" && argc == 6) {
        return Motion(std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    }
    if (cmd == "press" && argc == 6) {
        return Press(std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]), std::atoi(argv[4]),
                     static_cast<unsigned>(std::atoi(argv[5])));
    }
    if (cmd == "delete" && argc == 3) return Delete(std::strtoul(argv[2], nullptr, 0));
    if (cmd == "cursor" && argc == 2) return PrintCursor();
    if (cmd == "grab" && argc == 2) return HoldKeyboard();
    if (cmd == "find" && argc == 3) {
        Display* d = Open();
        FindIn(d, DefaultRootWindow(d), argv[2]);
        XCloseDisplay(d);
        return 0;
    }
    std::fprintf(stderr, "usage: see the head of x_probe.cpp\n");
    return 2;
}
