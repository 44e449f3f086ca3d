// FileReader over the C++ standard library's file system access.
#pragma once

#include <cstdint>

#include "toolkit/file_reader.h"

namespace zelvato {

class StdFileReader final : public FileReader {
public:
    // Larger files count as unreadable: nothing the program loads comes near
    // this, and it keeps a stray huge file from exhausting memory.
    static constexpr std::uintmax_t kDefaultMaxBytes = std::uintmax_t{256} * 1024 * 1024;

    explicit StdFileReader(std::uintmax_t max_bytes = kDefaultMaxBytes) : max_bytes_(max_bytes) {}

    // utf8_path is UTF-8 on every platform (converted to UTF-16 on Windows).
    std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& utf8_path) const override;

private:
    std::uintmax_t max_bytes_;
};

}  // namespace zelvato
