// How the toolkit reads a whole file. Passed in, so tests and hosts decide where
// bytes come from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelvato {

class FileReader {
public:
    virtual ~FileReader() = default;
    // The complete contents of the file, or nothing when it cannot be read
    // (missing, not a regular file, unreadable, too large).
    virtual std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& utf8_path) const = 0;
};

}  // namespace zelvato
