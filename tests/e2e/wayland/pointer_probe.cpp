// zelvato-wlpointer: a pointer of the tests' own on a wlroots compositor,
// through the virtual pointer protocol (zwlr_virtual_pointer_v1), which is
// how a headless sway with no input devices gets a pointer at all. It reads
// commands on stdin, one a line, sends each as one pointer frame and answers
// "ok" once the compositor has processed it (a wl_display roundtrip):
//
//   to X Y W H      the pointer to X,Y of a W x H layout (absolute)
//   by DX DY        a relative movement
//   press BUTTON    a press and a release of a Linux button code (272: left)
//
// It prints "ready" once the pointer exists, or one line on stderr and exit
// 1 when the compositor offers no virtual pointer.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace {

struct Globals {
  zwlr_virtual_pointer_manager_v1* manager = nullptr;
  wl_seat* seat = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, version < 5 ? version : 5));
  }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// Milliseconds of a monotonic clock, as input events carry them.
uint32_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

bool Run(wl_display* display, zwlr_virtual_pointer_v1* pointer, const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  if (command == "to") {
    unsigned x = 0, y = 0, w = 0, h = 0;
    if (!(in >> x >> y >> w >> h)) return false;
    zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), x, y, w, h);
  } else if (command == "by") {
    double dx = 0, dy = 0;
    if (!(in >> dx >> dy)) return false;
    zwlr_virtual_pointer_v1_motion(pointer, Now(), wl_fixed_from_double(dx), wl_fixed_from_double(dy));
  } else if (command == "press") {
    unsigned button = 0;
    if (!(in >> button)) return false;
    zwlr_virtual_pointer_v1_button(pointer, Now(), button, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, Now(), button, WL_POINTER_BUTTON_STATE_RELEASED);
  } else {
    return false;
  }
  zwlr_virtual_pointer_v1_frame(pointer);
  return wl_display_roundtrip(display) >= 0;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "zelvato-wlpointer: no Wayland compositor to connect to\n");
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  wl_display_roundtrip(display);
  if (globals.manager == nullptr) {
    std::fprintf(stderr, "zelvato-wlpointer: the compositor offers no zwlr_virtual_pointer_manager_v1\n");
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
  if (wl_display_roundtrip(display) < 0) {
    std::fprintf(stderr, "zelvato-wlpointer: the compositor refused the virtual pointer\n");
    return 1;
  }
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!Run(display, pointer, line)) {
      std::fprintf(stderr, "zelvato-wlpointer: could not do '%s'\n", line.c_str());
      return 1;
    }
    std::cout << "ok" << std::endl;
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
