// The outcome of connecting to a display server: the connection, or the one
// line that tells why there is none. The backends' connect functions return
// it rather than printing, so that a program trying one display system after
// another can tell every cause once, in the order it tried them.
#pragma once

#include <memory>
#include <string>
#include <utility>

namespace zelvato {

template <typename Connection>
struct ConnectionAttempt {
    std::unique_ptr<Connection> connection;
    std::string failure;  // empty when connected

    static ConnectionAttempt Failed(std::string why) { return {nullptr, std::move(why)}; }
    explicit operator bool() const { return connection != nullptr; }
};

}  // namespace zelvato
