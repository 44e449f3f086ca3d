// The files stored inside the program: the pictures of the forms and the
// icon, embedded from screensaver/forms at build time.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace zelvato {

struct StoredFile {
    std::string_view name;
    const unsigned char* data;
    std::size_t size;
};

std::span<const StoredFile> StoredFiles();

}  // namespace zelvato
