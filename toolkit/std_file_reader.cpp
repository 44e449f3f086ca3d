#include "toolkit/std_file_reader.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace zelvato {

std::optional<std::vector<std::uint8_t>> StdFileReader::ReadAll(const std::string& utf8_path) const {
    // Going through char8_t makes the path UTF-8 by type, so a Windows build
    // converts it to UTF-16 instead of reading it in the ANSI code page.
    const std::u8string u8(reinterpret_cast<const char8_t*>(utf8_path.data()), utf8_path.size());
    const std::filesystem::path path(u8);

    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > max_bytes_) return std::nullopt;

    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
    return bytes;
}

}  // namespace zelvato
