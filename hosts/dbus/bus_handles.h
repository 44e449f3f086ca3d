// Owners of what sd-bus hands out (messages, match and call slots, errors),
// so that every path out of a function gives them back.
#pragma once

#include <systemd/sd-bus.h>

#include <memory>
#include <string>

namespace zelvato::dbus {

struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

// A match or a pending call: dropping it ends the match, or forgets the call
// so that its reply finds no callback into an object that has gone.
struct SlotUnref {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
using Slot = std::unique_ptr<sd_bus_slot, SlotUnref>;

class Error {
public:
    Error() = default;
    ~Error() { sd_bus_error_free(&error_); }
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;

    sd_bus_error* Get() { return &error_; }
    bool Is(const char* name) const { return sd_bus_error_has_name(&error_, name) != 0; }
    // What went wrong in a few words: the error's own message, else its
    // name, else the system's text for `result`, the call's negative return.
    std::string Line(int result) const;

private:
    sd_bus_error error_ = SD_BUS_ERROR_NULL;
};

// The bus said that no one owns the name called: the service is not there,
// as opposed to a service that is there and failed.
bool ServiceIsMissing(const Error& error);

}  // namespace zelvato::dbus
