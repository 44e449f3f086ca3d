#include "hosts/dbus/bus_handles.h"

#include <cstring>

namespace zelvato::dbus {

std::string Error::Line(int result) const {
    if (error_.message != nullptr && *error_.message != '\0') return error_.message;
    if (error_.name != nullptr) return error_.name;
    return std::strerror(result < 0 ? -result : result);
}

bool ServiceIsMissing(const Error& error) {
    return error.Is(SD_BUS_ERROR_SERVICE_UNKNOWN) || error.Is(SD_BUS_ERROR_NAME_HAS_NO_OWNER);
}

}  // namespace zelvato::dbus
