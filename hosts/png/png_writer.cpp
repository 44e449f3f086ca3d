#include "hosts/png/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace zelvato {

namespace {

// libpng reports errors by longjmp; the message is kept here so that the
// exception thrown afterwards can name it.
struct ErrorSlot {
    char message[256] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* slot = static_cast<ErrorSlot*>(png_get_error_ptr(png));
    std::snprintf(slot->message, sizeof slot->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Everything between setjmp and the last libpng call lives in this function,
// with no C++ object whose destructor a longjmp could skip. Returns false
// after a libpng error.
bool Encode(png_structp png, png_infop info, std::FILE* file, const Pixmap& image, png_bytep row) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_bytep out = row;
        for (int x = 0; x < image.width; ++x) {
            const Pixel p = image.At(x, y);
            *out++ = RedOf(p);
            *out++ = GreenOf(p);
            *out++ = BlueOf(p);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

void WritePng(const Pixmap& image, const std::string& path) {
    if (image.Empty()) throw std::runtime_error("cannot write an empty image to " + path);
    std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot open " + path + " for writing: " + std::strerror(errno));
    ErrorSlot error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const bool written = info != nullptr && Encode(png, info, file, image, row.data());
    png_destroy_write_struct(&png, &info);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(path.c_str());
        throw std::runtime_error("cannot write " + path + (error.message[0] != '\0' ? ": " + std::string(error.message) : ""));
    }
}

}  // namespace zelvato
