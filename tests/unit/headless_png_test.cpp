// The PNG writer: what it writes reads back pixel for pixel, and a file that
// cannot be written is reported, not left half-written.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/png/png_writer.h"
#include "tests/support/temp_folder.h"

namespace zelvato {
namespace {

TEST(WritePng, WritesPixelsThatReadBack) {
    Pixmap image(3, 2);
    const Pixel colors[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF};
    for (int i = 0; i < 6; ++i) image.pixels[static_cast<std::size_t>(i)] = colors[i];
    const testing::TempFolder folder("zelvato-png");
    const auto path = folder.Path() / "roundtrip.png";
    WritePng(image, path.string());

    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&read, path.string().c_str()), 0) << read.message;
    read.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(read));
    ASSERT_NE(png_image_finish_read(&read, nullptr, rgb.data(), 0, nullptr), 0) << read.message;
    ASSERT_EQ(read.width, 3u);
    ASSERT_EQ(read.height, 2u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(MakePixel(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]), colors[i]) << i;
    }
}

TEST(WritePng, ReportsWhatCannotBeWritten) {
    const testing::TempFolder folder("zelvato-png");
    const auto missing_dir = folder.Path() / "no_such_dir" / "x.png";
    EXPECT_THROW(WritePng(Pixmap(2, 2), missing_dir.string()), std::runtime_error);
    const auto path = folder.Path() / "empty.png";
    EXPECT_THROW(WritePng(Pixmap(), path.string()), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace zelvato
