#include "toolkit/picture_loader.h"

#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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

PictureError CannotOpen(const std::string& path) { return PictureError("ファイル " + path + " は開けません"); }

}  // namespace

struct PictureLoad::Work {
    Work(const FileReader& r, DecodeBox b) : reader(r), box(b) {}

    const FileReader& reader;
    DecodeBox box;
    bool read = false;
    // The JPEG decoding reads these in place.
    std::vector<std::uint8_t> bytes;
    std::optional<JpegDecoding> jpeg;
    PicturePtr picture;
    std::optional<PictureError> error;

    bool Done() const { return picture != nullptr || error.has_value(); }
};

PictureLoad::PictureLoad(const FileReader& reader, std::string utf8_path, DecodeBox box)
    : path_(std::move(utf8_path)), work_(std::make_unique<Work>(reader, box)) {}

PictureLoad::~PictureLoad() = default;

bool PictureLoad::Done() const { return work_->Done(); }

bool PictureLoad::Step(std::size_t pixels) {
    Work& w = *work_;
    if (w.Done()) return true;
    if (!w.read) {
        w.read = true;
        const Decoder decoder = DecoderFor(path_);
        // No reader is asked for a file no decoder here could open.
        std::optional<std::vector<std::uint8_t>> bytes;
        if (decoder != Decoder::None) bytes = w.reader.ReadAll(path_);
        if (!bytes) {
            w.error = CannotOpen(path_);
            return true;
        }
        w.bytes = std::move(*bytes);
        if (decoder == Decoder::Jpeg) w.jpeg.emplace(w.bytes, w.box);
    }
    try {
        if (!w.jpeg)
            w.picture = std::make_shared<const Picture>(DecodeBmp(w.bytes));
        else if (w.jpeg->Step(pixels))
            w.picture = std::make_shared<const Picture>(w.jpeg->Take());
    } catch (const PictureError& error) {
        // The decoders' texts know no file: the file goes beside them, for
        // the hosts that tell it, leaving the text as the product defines it.
        w.error = PictureError(error.what(), path_);
    }
    if (w.Done()) {
        // A load may wait a while to be taken; the file need not wait with it.
        w.jpeg.reset();
        w.bytes = {};
    }
    return w.Done();
}

PicturePtr PictureLoad::Take() {
    Work& w = *work_;
    while (!Step(std::numeric_limits<std::size_t>::max())) {
    }
    if (w.error) throw *w.error;
    return std::move(w.picture);
}

PicturePtr LoadPictureFile(const FileReader& reader, const std::string& utf8_path, DecodeBox box) {
    return PictureLoad(reader, utf8_path, box).Take();
}

}  // namespace zelvato
