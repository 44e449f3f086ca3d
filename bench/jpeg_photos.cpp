#include "bench/jpeg_photos.h"

#include <filesystem>
#include <fstream>
#include <span>

#include "tests/support/picture_fixtures.h"

namespace zelvato::bench {

namespace fs = std::filesystem;

const std::vector<BenchPhoto>& BenchPhotos() {
    static const std::vector<BenchPhoto> photos = {
        {1920, 1080, false}, {8000, 8000, false}, {16000, 16000, false}, {8000, 8000, true}, {16000, 16000, true},
    };
    return photos;
}

std::string DefaultPhotoFolder() {
    // The version in the name changes whenever the pictures would.
    return (fs::temp_directory_path() / "zelvato-jpeg-bench-1").string();
}

std::string EnsurePhoto(const std::string& folder, const BenchPhoto& photo) {
    const fs::path path = fs::path(folder) / ("photo-" + std::to_string(photo.width) + "x" +
                                              std::to_string(photo.height) + (photo.progressive ? "-progressive" : "") +
                                              ".jpg");
    if (fs::exists(path)) return path.string();
    fs::create_directories(folder);
    const testing::PhotoLike picture(photo.width, photo.height);
    const testing::Bytes bytes = testing::EncodeJpeg(
        photo.width, photo.height, [&](int y, std::span<Pixel> row) { picture.Row(y, row); },
        {testing::JpegOptions::Colour::Rgb, photo.progressive, false, 90});
    // Written under another name first, so an interrupted run leaves no
    // partial photograph behind for the next one to take.
    const fs::path partial = path.string() + ".partial";
    std::ofstream(partial, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    fs::rename(partial, path);
    return path.string();
}

}  // namespace zelvato::bench
