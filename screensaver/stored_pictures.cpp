#include "screensaver/stored_pictures.h"

#include <memory>
#include <span>

#include "screensaver/stored_files.h"
#include "toolkit/bmp_decoder.h"
#include "toolkit/jpeg_decoder.h"

namespace zelvato {

PicturePtr StoredPicture(std::string_view file_name) {
    for (const StoredFile& file : StoredFiles()) {
        if (file.name != file_name) continue;
        const std::span<const std::uint8_t> bytes(file.data, file.size);
        const bool jpeg = file_name.ends_with(".jpg");
        return std::make_shared<const Picture>(jpeg ? DecodeJpeg(bytes) : DecodeBmp(bytes));
    }
    return nullptr;
}

}  // namespace zelvato
