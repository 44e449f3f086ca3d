#include "toolkit/jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <limits>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

namespace zelvato {
namespace {

#if JPEG_LIB_VERSION >= 70
// The numbers shown to the user are those of the libjpeg 6b message table,
// which libjpeg-turbo keeps in its default (6b-compatible) build.
#error "libjpeg must be built with the 6b API (JPEG_LIB_VERSION 62)"
#endif

// Every 8x8 block of a scanned component costs at least one bit of Huffman
// code, and the smallest component (sampling 1 of 4 each way) still has a
// sixteenth of the pixels: so no complete file holds more than 8192 pixels per
// byte. A header that announces more belongs to a file that ends too early,
// and it is refused before libjpeg allocates buffers for the whole picture.
constexpr std::uint64_t kMaxPixelsPerByte = 8 * 64 * 16;

// Real encoders write a handful of scans. Repeated scans are legal to libjpeg
// and each one costs a pass over the whole picture, so a tiny file could
// otherwise keep the decoder busy for minutes.
constexpr int kMaxScans = 1000;

struct ErrorState {
    jpeg_error_mgr manager;  // first member: libjpeg's pointer to it also points to the whole
    std::jmp_buf jump;
    int code;
};

[[noreturn]] void Fail(j_common_ptr cinfo, int code) {
    auto* state = reinterpret_cast<ErrorState*>(cinfo->err);
    state->code = code;
    std::longjmp(state->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr cinfo) { Fail(cinfo, cinfo->err->msg_code); }

// Warnings (level -1) are libjpeg's word for damaged data that it would patch
// over with grey. The picture is decoded in full at load so that such a file
// fails there instead of being shown broken. Only the two warnings about
// header details libjpeg does not know are no sign of damage.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace output
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM) return;
    Fail(cinfo, code);
}

void OnProgress(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        Fail(cinfo, JWRN_BOGUS_PROGRESSION);
}

void NoOutput(j_common_ptr) {}

// Owns libjpeg's state outside the function that calls setjmp, so nothing
// with a destructor is skipped by the longjmp and nothing the function needs
// after it is a local it changed in between.
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorState error{};
    jpeg_progress_mgr progress{};

    Decompressor() {
        cinfo.err = jpeg_std_error(&error.manager);
        error.manager.error_exit = OnError;
        error.manager.emit_message = OnMessage;
        error.manager.output_message = NoOutput;
        progress.progress_monitor = OnProgress;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

std::uint8_t Scale(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

void StoreRow(const jpeg_decompress_struct& cinfo, const JSAMPLE* row, Pixel* out) {
    const JDIMENSION w = cinfo.output_width;
    if (cinfo.out_color_space == JCS_RGB) {
        for (JDIMENSION x = 0; x < w; ++x, row += 3) out[x] = MakePixel(row[0], row[1], row[2]);
        return;
    }
    // Adobe applications store CMYK inverted (255 = no ink) and mark such
    // files with their APP14 marker.
    const bool inverted = cinfo.saw_Adobe_marker;
    for (JDIMENSION x = 0; x < w; ++x, row += 4) {
        const unsigned k = inverted ? row[3] : 255u - row[3];
        auto ink = [&](JSAMPLE v) { return Scale(inverted ? v : 255u - v, k); };
        out[x] = MakePixel(ink(row[0]), ink(row[1]), ink(row[2]));
    }
}

// Sets libjpeg's scale to the smallest M/8 whose output covers the box in
// both dimensions, 8/8 when none does. libjpeg computes the output size of
// each candidate itself, so its rounding is the one that applies.
void ChooseScale(jpeg_decompress_struct& cinfo, DecodeBox box) {
    cinfo.scale_denom = 8;
    if (!box.FullSize()) {
        const auto width = static_cast<JDIMENSION>(box.width);
        const auto height = static_cast<JDIMENSION>(box.height);
        for (unsigned int eighths = 1; eighths < 8; ++eighths) {
            cinfo.scale_num = eighths;
            jpeg_calc_output_dimensions(&cinfo);
            if (cinfo.output_width >= width && cinfo.output_height >= height) return;
        }
    }
    cinfo.scale_num = 8;
    jpeg_calc_output_dimensions(&cinfo);
}

// Returns 0, or libjpeg's message number when the file is refused.
int Decode(std::span<const std::uint8_t> file, DecodeBox box, const JpegLimits& limits, Decompressor& d,
           Pixmap& out) {
    if (setjmp(d.error.jump) != 0) return d.error.code;
    jpeg_create_decompress(&d.cinfo);
    d.cinfo.progress = &d.progress;
    if (file.size() > std::numeric_limits<unsigned long>::max()) return JERR_IMAGE_TOO_BIG;
    jpeg_mem_src(&d.cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d.cinfo, TRUE);

    // libjpeg-turbo can decode these, but arithmetic-coded files are not
    // part of what this program accepts.
    if (d.cinfo.arith_code) return JERR_ARITH_NOTIMPL;

    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    ChooseScale(d.cinfo, box);
    // The limit is on what this decoder allocates: the decoded picture.
    if (std::uint64_t{d.cinfo.output_width} * d.cinfo.output_height > limits.max_pixels) return JERR_IMAGE_TOO_BIG;
    // Every block is read whatever the scale, so this is on the full size.
    if (std::uint64_t{d.cinfo.image_width} * d.cinfo.image_height > kMaxPixelsPerByte * file.size())
        return JWRN_JPEG_EOF;
    // libjpeg checks this when it sets up its whole-picture buffers, before
    // allocating them. Zero would mean no bound to it.
    d.cinfo.mem->max_memory_to_use = static_cast<long>(
        std::clamp<std::uint64_t>(limits.max_memory, 1, static_cast<std::uint64_t>(std::numeric_limits<long>::max())));
    jpeg_start_decompress(&d.cinfo);

    out = Pixmap(static_cast<int>(d.cinfo.output_width), static_cast<int>(d.cinfo.output_height));
    JSAMPARRAY row = (*d.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.cinfo), JPOOL_IMAGE,
                                                   d.cinfo.output_width * static_cast<JDIMENSION>(d.cinfo.output_components), 1);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        const int y = static_cast<int>(d.cinfo.output_scanline);
        if (jpeg_read_scanlines(&d.cinfo, row, 1) != 1) return JWRN_JPEG_EOF;
        StoreRow(d.cinfo, row[0], &out.At(0, y));
    }
    // Reads on to the end marker, so damage after the last row fails too.
    jpeg_finish_decompress(&d.cinfo);
    return 0;
}

}  // namespace

Picture DecodeJpeg(std::span<const std::uint8_t> file, DecodeBox box, const JpegLimits& limits) {
    Picture picture;
    picture.format = PictureFormat::Jpeg;
    picture.bits_per_pixel = 24;
    Decompressor decompressor;
    if (const int code = Decode(file, box, limits, decompressor, picture.pixels); code != 0)
        throw PictureError("JPEG エラー #" + std::to_string(code));
    return picture;
}

}  // namespace zelvato
