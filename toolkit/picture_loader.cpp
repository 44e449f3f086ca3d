#include "toolkit/picture_loader.h"

#include <memory>
#include <string_view>

#include "toolkit/bmp_decoder.h"
#include "toolkit/jpeg_decoder.h"

namespace zelvato {
namespace {

enum class Decoder { None, Jpeg, Bitmap };

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char lower = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (lower != b[i]) return false;
    }
    return true;
}

// The extension is what follows the last dot of the last path element, so a
// dot in a folder name ("C:\My.Pictures\photo") gives none.
Decoder DecoderFor(std::string_view path) {
    const std::size_t name = path.find_last_of("\\/:");
    const std::string_view file_name = name == std::string_view::npos ? path : path.substr(name + 1);
    const std::size_t dot = file_name.find_last_of('.');
    if (dot == std::string_view::npos) return Decoder::None;
    const std::string_view extension = file_name.substr(dot + 1);
    if (EqualsIgnoringCase(extension, "jpg") || EqualsIgnoringCase(extension, "jpeg")) return Decoder::Jpeg;
    if (EqualsIgnoringCase(extension, "bmp")) return Decoder::Bitmap;
    return Decoder::None;
}

[[noreturn]] void CannotOpen(const std::string& path) {
    throw PictureError("ファイル " + path + " は開けません");
}

}  // namespace

PicturePtr LoadPictureFile(const FileReader& reader, const std::string& utf8_path, DecodeBox box) {
    const Decoder decoder = DecoderFor(utf8_path);
    if (decoder == Decoder::None) CannotOpen(utf8_path);
    const auto bytes = reader.ReadAll(utf8_path);
    if (!bytes) CannotOpen(utf8_path);
    try {
        return std::make_shared<const Picture>(decoder == Decoder::Jpeg ? DecodeJpeg(*bytes, box) : DecodeBmp(*bytes));
    } catch (const PictureError& error) {
        // The decoders' texts know no file: the file goes beside them, for
        // the hosts that tell it, leaving the text as the product defines it.
        throw PictureError(error.what(), utf8_path);
    }
}

}  // namespace zelvato
