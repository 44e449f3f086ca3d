// A folder of its own under the system's temporary folder for a test or a
// benchmark, removed with everything in it when the object goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelvato::testing {

class TempFolder {
public:
    // The folder's name starts with `prefix`; a random part makes it unique.
    explicit TempFolder(std::string_view prefix = "zelvato");
    ~TempFolder();
    TempFolder(TempFolder&& other) noexcept;
    TempFolder& operator=(TempFolder&&) = delete;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The path in UTF-8 with '/' between its parts, which Windows accepts too.
std::string Utf8(const std::filesystem::path& path);

// Writes a whole file, making its folder first.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace zelvato::testing
