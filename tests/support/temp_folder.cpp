#include "tests/support/temp_folder.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace zelvato::testing {

TempFolder::TempFolder(std::string_view prefix) {
    std::random_device entropy;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = base / (std::string(prefix) + "-" + std::to_string(entropy()) + "-" + std::to_string(attempt));
        if (std::filesystem::create_directory(path_)) return;
    }
    throw std::runtime_error("no temporary folder could be created");
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

std::string Utf8(const std::filesystem::path& path) {
    const auto s = path.generic_u8string();
    return std::string(s.begin(), s.end());
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + Utf8(path));
}

}  // namespace zelvato::testing
