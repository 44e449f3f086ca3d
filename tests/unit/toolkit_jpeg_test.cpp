// The JPEG decoder against files the test encodes with libjpeg: what it
// accepts, and the exact libjpeg message number of everything it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "tests/support/picture_fixtures.h"
#include "toolkit/jpeg_decoder.h"

namespace zelvato {
namespace {

using testing::Bytes;
using testing::JpegOptions;
using Colour = JpegOptions::Colour;

std::string ErrorOf(const Bytes& file, std::uint64_t max_pixels = kMaxPicturePixels) {
    try {
        DecodeJpeg(file, max_pixels);
    } catch (const PictureError& e) {
        return e.what();
    }
    return "(decoded)";
}

std::string Message(int code) { return "JPEG エラー #" + std::to_string(code); }

Bytes Prefix(const Bytes& file, std::size_t size) {
    return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
}

// Index of the first byte of the first marker `code` at or after `from`.
std::size_t FindMarker(const Bytes& file, std::uint8_t code, std::size_t from = 0) {
    for (std::size_t i = from; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == code) return i;
    ADD_FAILURE() << "marker missing";
    return file.size();
}

// Where the entropy-coded data after the marker segment at `sos` ends: at the
// next marker that is not a stuffed zero or a restart.
std::size_t EndOfScan(const Bytes& file, std::size_t sos) {
    std::size_t i = sos + 2 + static_cast<std::size_t>(file[sos + 2] << 8 | file[sos + 3]);
    for (; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] != 0 && (file[i + 1] < 0xD0 || file[i + 1] > 0xD7)) return i;
    return file.size();
}

Bytes WithSize(Bytes file, unsigned width, unsigned height) {
    const std::size_t sof = FindMarker(file, 0xC0);
    file[sof + 5] = static_cast<std::uint8_t>(height >> 8);
    file[sof + 6] = static_cast<std::uint8_t>(height);
    file[sof + 7] = static_cast<std::uint8_t>(width >> 8);
    file[sof + 8] = static_cast<std::uint8_t>(width);
    return file;
}

struct GoodCase {
    const char* name;
    JpegOptions options;
};

TEST(JpegDecoder, DecodesEveryAcceptedKindAtFullSizeIn24BitColour) {
    const GoodCase cases[] = {
        {"baseline", {Colour::Rgb, false, false, 95}},
        {"progressive", {Colour::Rgb, true, false, 95}},
        {"grayscale", {Colour::Grayscale, false, false, 95}},
        {"grayscale progressive", {Colour::Grayscale, true, false, 95}},
        {"Adobe CMYK", {Colour::Cmyk, false, false, 95}},
    };
    const Pixmap image = testing::ColourBlocks(48, 32);
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture picture = DecodeJpeg(testing::EncodeJpeg(image, c.options));
        EXPECT_EQ(picture.format, PictureFormat::Jpeg);
        EXPECT_EQ(picture.bits_per_pixel, 24);
        ASSERT_EQ(picture.pixels.width, 48);
        ASSERT_EQ(picture.pixels.height, 32);
        // The middle of each flat block, away from the blocks' edges.
        for (const auto& [x, y] : {std::pair{12, 8}, {36, 8}, {12, 24}, {36, 24}}) {
            const Pixel want = image.At(x, y);
            const Pixel got = picture.pixels.At(x, y);
            if (c.options.colour == Colour::Grayscale) {
                EXPECT_EQ(RedOf(got), GreenOf(got));
                EXPECT_EQ(RedOf(got), BlueOf(got));
                EXPECT_NEAR(RedOf(got), RedOf(want), 6);
            } else {
                EXPECT_NEAR(RedOf(got), RedOf(want), 6) << x << "," << y;
                EXPECT_NEAR(GreenOf(got), GreenOf(want), 6) << x << "," << y;
                EXPECT_NEAR(BlueOf(got), BlueOf(want), 6) << x << "," << y;
            }
        }
    }
}

TEST(JpegDecoder, RefusesArithmeticCodingWithTheNotImplementedNumber) {
    const Pixmap image = testing::ColourBlocks(16, 16);
    // The user sees libjpeg 6b's number for "arithmetic coding is not implemented".
    ASSERT_EQ(JERR_ARITH_NOTIMPL, 1);
    EXPECT_EQ(ErrorOf(testing::EncodeJpeg(image, {Colour::Rgb, false, true, 90})), "JPEG エラー #1");
    EXPECT_EQ(ErrorOf(testing::EncodeJpeg(image, {Colour::Rgb, true, true, 90})), "JPEG エラー #1");
}

TEST(JpegDecoder, FailsAtEveryTruncation) {
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const Bytes file = testing::EncodeJpeg(testing::ColourBlocks(24, 16), {Colour::Rgb, progressive, false, 80});
        EXPECT_EQ(ErrorOf(Prefix(file, 0)), Message(JERR_INPUT_EMPTY));
        // Cut inside the start marker, a header, the image data, or just
        // before the end marker: libjpeg reports the early end of the file,
        // and that fails the load.
        for (std::size_t size = 1; size < file.size(); ++size)
            ASSERT_EQ(ErrorOf(Prefix(file, size)), Message(JWRN_JPEG_EOF)) << "size " << size;
    }
}

TEST(JpegDecoder, FailsOnDamagedImageData) {
    const Bytes file = testing::EncodeJpeg(testing::ColourBlocks(64, 64), {Colour::Rgb, false, false, 90});
    // Half the scan cut out and the file closed properly: the data runs into
    // the end marker, which libjpeg reports as a premature end of the segment.
    const std::size_t sos = FindMarker(file, 0xDA);
    const std::size_t end = EndOfScan(file, sos);
    Bytes damaged = Prefix(file, (sos + end) / 2);
    damaged.push_back(0xFF);
    damaged.push_back(0xD9);
    EXPECT_EQ(ErrorOf(damaged), Message(JWRN_HIT_MARKER));
}

TEST(JpegDecoder, AcceptsAnUnknownJfifRevision) {
    // Not damage: only a header detail libjpeg warns about.
    Bytes file = testing::EncodeJpeg(testing::ColourBlocks(16, 16), {});
    const std::size_t app0 = FindMarker(file, 0xE0);
    file[app0 + 9] = 3;  // JFIF major version
    EXPECT_EQ(DecodeJpeg(file).pixels.width, 16);
}

TEST(JpegDecoder, RefusesFilesThatAreNotJpeg) {
    EXPECT_EQ(ErrorOf({'B', 'M', 0, 0, 0, 0}), Message(JERR_NO_SOI));
    EXPECT_EQ(ErrorOf({0xFF, 0xD8, 0xFF, 0xD9}), Message(JERR_NO_IMAGE));
}

TEST(JpegDecoder, RefusesAbsurdDimensionsBeforeAllocatingThem) {
    const Bytes file = testing::EncodeJpeg(testing::ColourBlocks(16, 16), {});
    // More than 64 Mpixel in all.
    EXPECT_EQ(ErrorOf(WithSize(file, 9000, 9000)), Message(JERR_IMAGE_TOO_BIG));
    // Beyond what libjpeg supports at all.
    EXPECT_EQ(ErrorOf(WithSize(file, 65535, 1)), Message(JERR_IMAGE_TOO_BIG));
    // Within the limit, but more pixels than a file of this size can code:
    // the file must end before the picture it announces.
    EXPECT_EQ(ErrorOf(WithSize(file, 4000, 4000)), Message(JWRN_JPEG_EOF));
    EXPECT_EQ(ErrorOf(WithSize(file, 0, 16)), Message(JERR_EMPTY_IMAGE));
}

TEST(JpegDecoder, RefusesMorePixelsThanTheGivenLimit) {
    const Bytes file = testing::EncodeJpeg(testing::ColourBlocks(16, 16), {});
    EXPECT_EQ(ErrorOf(file, 255), Message(JERR_IMAGE_TOO_BIG));
    EXPECT_EQ(DecodeJpeg(file, 256).pixels.width, 16);
}

// A progressive grayscale file whose last scan (its tables, SOS and data)
// repeats `copies` more times. The scan refines nothing, so libjpeg accepts
// each repetition, and each costs a pass over the picture.
Bytes WithRepeatedLastScan(int copies) {
    JpegOptions options{Colour::Grayscale, true, false, 90};
    options.full_precision_scans = true;
    const Bytes file = testing::EncodeJpeg(testing::ColourBlocks(32, 32), options);
    const std::size_t first = FindMarker(file, 0xDA);
    const std::size_t second = FindMarker(file, 0xDA, first + 2);
    const std::size_t start = EndOfScan(file, first);
    const std::size_t eoi = file.size() - 2;
    EXPECT_LT(start, second);
    EXPECT_EQ(EndOfScan(file, second), eoi);
    Bytes out = Prefix(file, eoi);
    for (int i = 0; i < copies; ++i)
        out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(start), file.begin() + static_cast<std::ptrdiff_t>(eoi));
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

TEST(JpegDecoder, LimitsTheNumberOfScans) {
    EXPECT_EQ(DecodeJpeg(WithRepeatedLastScan(20)).pixels.width, 32);
    EXPECT_EQ(ErrorOf(WithRepeatedLastScan(2000)), Message(JWRN_BOGUS_PROGRESSION));
}

}  // namespace
}  // namespace zelvato
