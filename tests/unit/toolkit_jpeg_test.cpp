// The JPEG decoder against files the test encodes with libjpeg: what it
// accepts, and the exact libjpeg message number of everything it refuses.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "tests/support/picture_fixtures.h"
#include "toolkit/jpeg_decoder.h"
#include "toolkit/picture_scaler.h"

namespace zelvato {
namespace {

using testing::Bytes;
using testing::JpegOptions;
using Colour = JpegOptions::Colour;

std::string ErrorOf(const Bytes& file, const JpegLimits& limits = {}, DecodeBox box = {}) {
    try {
        DecodeJpeg(file, box, limits);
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

// The file with the size in its frame header (SOF0 baseline, SOF2
// progressive) replaced: the data no longer matches it.
Bytes WithSize(Bytes file, unsigned width, unsigned height, std::uint8_t sof_marker = 0xC0) {
    const std::size_t sof = FindMarker(file, sof_marker);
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

const GoodCase kAcceptedKinds[] = {
    {"baseline", {Colour::Rgb, false, false, 95}},
    {"progressive", {Colour::Rgb, true, false, 95}},
    {"grayscale", {Colour::Grayscale, false, false, 95}},
    {"grayscale progressive", {Colour::Grayscale, true, false, 95}},
    {"Adobe CMYK", {Colour::Cmyk, false, false, 95}},
};

TEST(JpegDecoder, DecodesEveryAcceptedKindAtFullSizeIn24BitColour) {
    const Pixmap image = testing::ColourBlocks(48, 32);
    for (const GoodCase& c : kAcceptedKinds) {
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
    EXPECT_EQ(ErrorOf(file, {.max_pixels = 255}), Message(JERR_IMAGE_TOO_BIG));
    EXPECT_EQ(DecodeJpeg(file, {}, {.max_pixels = 256}).pixels.width, 16);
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
        out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(start),
                   file.begin() + static_cast<std::ptrdiff_t>(eoi));
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

TEST(JpegDecoder, LimitsTheNumberOfScans) {
    EXPECT_EQ(DecodeJpeg(WithRepeatedLastScan(20)).pixels.width, 32);
    EXPECT_EQ(ErrorOf(WithRepeatedLastScan(2000)), Message(JWRN_BOGUS_PROGRESSION));
}

// The middle of each flat block of a ColourBlocks picture decoded at any size
// is the block's colour.
void ExpectColourBlocks(const Pixmap& got, bool grayscale = false) {
    const Pixmap want = testing::ColourBlocks(2, 2);  // one pixel a block
    for (int by = 0; by < 2; ++by) {
        for (int bx = 0; bx < 2; ++bx) {
            const int x = got.width * (2 * bx + 1) / 4;
            const int y = got.height * (2 * by + 1) / 4;
            const Pixel p = got.At(x, y);
            const Pixel w = want.At(bx, by);
            if (grayscale) {
                EXPECT_EQ(RedOf(p), GreenOf(p));
                EXPECT_EQ(RedOf(p), BlueOf(p));
                EXPECT_NEAR(RedOf(p), RedOf(w), 6) << x << "," << y;
            } else {
                EXPECT_NEAR(RedOf(p), RedOf(w), 6) << x << "," << y;
                EXPECT_NEAR(GreenOf(p), GreenOf(w), 6) << x << "," << y;
                EXPECT_NEAR(BlueOf(p), BlueOf(w), 6) << x << "," << y;
            }
        }
    }
}

Bytes BlocksJpeg(int width, int height, JpegOptions options = {Colour::Rgb, false, false, 90}) {
    return testing::EncodeJpeg(
        width, height, [&](int y, std::span<Pixel> row) { testing::ColourBlocksRow(width, height, y, row); }, options);
}

TEST(JpegDecoder, DecodesToTheSmallestEighthOfTheSizeThatCoversTheBox) {
    // libjpeg scales by M/8, M = 1..8, each side rounded up.
    const struct {
        int width, height;
        DecodeBox box;
        int want_width, want_height;
    } cases[] = {
        {1000, 1000, {125, 125}, 125, 125},    // 1/8, exactly the box
        {1000, 1000, {126, 125}, 250, 250},    // one column more than 1/8 gives
        {1000, 1000, {125, 126}, 250, 250},    // one row more
        {1000, 1000, {250, 250}, 250, 250},    // 2/8 exactly
        {1000, 1000, {251, 1}, 375, 375},      // 3/8: one side decides for both
        {1000, 1000, {1, 376}, 500, 500},      // 4/8
        {1000, 1000, {600, 600}, 625, 625},    // 5/8
        {1000, 1000, {626, 626}, 750, 750},    // 6/8
        {1000, 1000, {751, 751}, 875, 875},    // 7/8
        {1000, 1000, {876, 876}, 1000, 1000},  // nothing smaller than the full size covers it
        {1000, 1000, {1000, 1000}, 1000, 1000},
        {1000, 1000, {1001, 10}, 1000, 1000},  // wider than the picture: never enlarged
        {640, 480, {1920, 1080}, 640, 480},
        {999, 777, {100, 100}, 250, 195},  // odd sizes round up: 249.75 x 194.25
        {999, 777, {125, 98}, 125, 98},    // 124.875 x 97.125 rounded up covers it exactly
        {999, 777, {125, 99}, 250, 195},
        {1001, 1, {126, 1}, 126, 1},  // one row: rounded up, never 0
        {3840, 2160, {1920, 1080}, 1920, 1080},
        {3839, 2159, {1920, 1080}, 1920, 1080},
        {3841, 2161, {1920, 1080}, 1921, 1081},
        {4000, 3000, {1920, 1080}, 2000, 1500},
        {1920, 1080, {1920, 1080}, 1920, 1080},
        {1000, 1000, {0, 0}, 1000, 1000},    // no box: full size
        {1000, 1000, {0, 125}, 1000, 1000},  // a zero side means no box
        {1000, 1000, {125, 0}, 1000, 1000},
        {1000, 1000, {-1, 125}, 1000, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " into " + std::to_string(c.box.width) +
                     "x" + std::to_string(c.box.height));
        const Picture picture = DecodeJpeg(BlocksJpeg(c.width, c.height), c.box);
        EXPECT_EQ(picture.pixels.width, c.want_width);
        EXPECT_EQ(picture.pixels.height, c.want_height);
        if (c.height > 1) ExpectColourBlocks(picture.pixels);  // one row has only the upper blocks
    }
}

TEST(JpegDecoder, ScalesEveryAcceptedKind) {
    const Pixmap image = testing::ColourBlocks(96, 64);
    for (const GoodCase& c : kAcceptedKinds) {
        SCOPED_TRACE(c.name);
        const Picture picture = DecodeJpeg(testing::EncodeJpeg(image, c.options), {24, 10});
        EXPECT_EQ(picture.format, PictureFormat::Jpeg);
        EXPECT_EQ(picture.bits_per_pixel, 24);
        ASSERT_EQ(picture.pixels.width, 24);
        ASSERT_EQ(picture.pixels.height, 16);
        ExpectColourBlocks(picture.pixels, c.options.colour == Colour::Grayscale);
    }
}

TEST(JpegDecoder, LimitsTheDecodedPictureNotTheFile) {
    const Bytes file = BlocksJpeg(1000, 1000);
    // Into 200 x 200 the picture decodes at 2/8: 250 x 250 = 62 500 pixels.
    EXPECT_EQ(ErrorOf(file, {.max_pixels = 62499}, {200, 200}), Message(JERR_IMAGE_TOO_BIG));
    EXPECT_EQ(DecodeJpeg(file, {200, 200}, {.max_pixels = 62500}).pixels.width, 250);
    EXPECT_EQ(ErrorOf(file, {.max_pixels = 62500}), Message(JERR_IMAGE_TOO_BIG));
    EXPECT_EQ(ErrorOf(file, {.max_pixels = 999999}, {876, 1}), Message(JERR_IMAGE_TOO_BIG));
    EXPECT_EQ(DecodeJpeg(file, {}, {.max_pixels = 1000000}).pixels.width, 1000);
    // At the product's limit, 9000 x 9000 is too big at full size, and even
    // a box of 8000 x 8000 needs it at full size.
    const Bytes header = testing::EncodeJpeg(testing::ColourBlocks(16, 16), {});
    EXPECT_EQ(ErrorOf(WithSize(header, 9000, 9000), {}, {8000, 8000}), Message(JERR_IMAGE_TOO_BIG));
}

TEST(JpegDecoder, ChecksTheAnnouncedSizeAgainstTheFileAtEveryScale) {
    // Into a screen these decode small enough (2250 x 2250, 7500 x 7500), but
    // every block of the full size must still be in the file, and this one is
    // a few hundred bytes: it ends before the picture it announces.
    const Bytes file = testing::EncodeJpeg(testing::ColourBlocks(16, 16), {});
    EXPECT_EQ(ErrorOf(WithSize(file, 9000, 9000), {}, {1920, 1080}), Message(JWRN_JPEG_EOF));
    EXPECT_EQ(ErrorOf(WithSize(file, 60000, 60000), {}, {1920, 1080}), Message(JWRN_JPEG_EOF));
}

TEST(JpegDecoder, FailsOnDamagedImageDataAtEveryScale) {
    const Bytes file = BlocksJpeg(256, 256);
    const std::size_t sos = FindMarker(file, 0xDA);
    Bytes damaged = Prefix(file, (sos + EndOfScan(file, sos)) / 2);
    damaged.push_back(0xFF);
    damaged.push_back(0xD9);
    for (const DecodeBox box : {DecodeBox{32, 32}, DecodeBox{64, 64}, DecodeBox{100, 100}, DecodeBox{200, 200}}) {
        SCOPED_TRACE(box.width);
        EXPECT_EQ(ErrorOf(damaged, {}, box), Message(JWRN_HIT_MARKER));
        EXPECT_EQ(ErrorOf(Prefix(file, file.size() - 2), {}, box), Message(JWRN_JPEG_EOF));
    }
}

TEST(JpegDecoder, BoundsLibjpegsMemoryWithItsOwnError) {
    // 4:2:0 progressive 512 x 512: libjpeg keeps every coefficient of the
    // whole picture, 768 KiB, at any scale. A sequential file needs none of
    // that, so no bound stops it.
    const Pixmap image = testing::PhotoLike(512, 512).Whole();
    const Bytes progressive = testing::EncodeJpeg(image, {Colour::Rgb, true, false, 90});
    const Bytes sequential = testing::EncodeJpeg(image, {Colour::Rgb, false, false, 90});
    for (const DecodeBox box : {DecodeBox{}, DecodeBox{64, 64}}) {
        SCOPED_TRACE(box.width);
        EXPECT_EQ(ErrorOf(progressive, {.max_memory = 512 * 1024}, box), Message(JERR_NO_BACKING_STORE));
        EXPECT_EQ(ErrorOf(progressive, {.max_memory = 1}, box), Message(JERR_NO_BACKING_STORE));
        EXPECT_EQ(ErrorOf(progressive, {.max_memory = 0}, box), Message(JERR_NO_BACKING_STORE));
        EXPECT_EQ(ErrorOf(progressive, {.max_memory = 2 * 1024 * 1024}, box), "(decoded)");
        EXPECT_EQ(ErrorOf(sequential, {.max_memory = 1}, box), "(decoded)");
    }
    // The product's bound: a progressive 16000 x 16000 photograph would need
    // 768 MiB for its coefficients. It is refused before they are allocated;
    // at full size its decoded picture is already too big.
    ASSERT_GE(progressive.size() * 8192, std::uint64_t{16000} * 16000);  // not refused as truncated first
    const Bytes huge = WithSize(progressive, 16000, 16000, 0xC2);
    EXPECT_EQ(ErrorOf(huge, {}, {1920, 1080}), Message(JERR_NO_BACKING_STORE));
    EXPECT_EQ(ErrorOf(huge), Message(JERR_IMAGE_TOO_BIG));
}

// A decoding stepped to its end with one budget: its picture or its error,
// and how many steps it took.
struct Stepped {
    std::optional<Picture> picture;
    std::string error;
    int steps = 0;
};

Stepped DecodeInSteps(const Bytes& file, std::size_t pixels, DecodeBox box = {}, const JpegLimits& limits = {}) {
    Stepped result;
    JpegDecoding decoding(file, box, limits);
    do {
        ++result.steps;
    } while (!decoding.Step(pixels));
    EXPECT_TRUE(decoding.Done());
    try {
        result.picture = decoding.Take();
    } catch (const PictureError& e) {
        result.error = e.what();
    }
    return result;
}

constexpr std::size_t kBudgets[] = {1, 5000, 1 << 20};

TEST(JpegDecoding, StepsToExactlyThePixelsOfTheWholeDecode) {
    const Pixmap image = testing::PhotoLike(320, 240).Whole();
    for (const GoodCase& c : kAcceptedKinds) {
        const Bytes file = testing::EncodeJpeg(image, c.options);
        for (const DecodeBox box : {DecodeBox{}, DecodeBox{100, 70}}) {
            const Picture whole = DecodeJpeg(file, box);
            for (const std::size_t pixels : kBudgets) {
                SCOPED_TRACE(std::string(c.name) + ", box " + std::to_string(box.width) + ", budget " +
                             std::to_string(pixels));
                const Stepped stepped = DecodeInSteps(file, pixels, box);
                ASSERT_TRUE(stepped.picture) << stepped.error;
                EXPECT_EQ(stepped.picture->format, whole.format);
                EXPECT_EQ(stepped.picture->bits_per_pixel, whole.bits_per_pixel);
                EXPECT_EQ(stepped.picture->pixels.width, whole.pixels.width);
                EXPECT_EQ(stepped.picture->pixels.height, whole.pixels.height);
                EXPECT_TRUE(stepped.picture->pixels.pixels == whole.pixels.pixels);
                // Every step turns out at most a band. A progressive file's
                // scans are all read before its first row, a slice a step:
                // in a file larger than a slice, that takes steps of its own.
                const int bands = testing::Bands(whole.pixels, pixels);
                EXPECT_GE(stepped.steps, bands);
                if (c.options.progressive && file.size() > JpegDecoding::InputSlice(pixels)) {
                    EXPECT_GT(stepped.steps, bands);
                }
            }
        }
    }
}

TEST(JpegDecoding, StepsToTheSameRefusalAsTheWholeDecode) {
    // Larger than a slice, so that the refusals come in later steps too.
    const Bytes baseline = testing::EncodeJpeg(testing::PhotoLike(160, 120).Whole(), {Colour::Rgb, false, false, 90});
    const Bytes progressive = testing::EncodeJpeg(testing::PhotoLike(160, 120).Whole(), {Colour::Rgb, true, false, 90});
    ASSERT_GT(progressive.size(), JpegDecoding::InputSlice(1));
    const Bytes small = testing::EncodeJpeg(testing::ColourBlocks(16, 16), {});
    const std::size_t sos = FindMarker(baseline, 0xDA);
    Bytes damaged = Prefix(baseline, (sos + EndOfScan(baseline, sos)) / 2);
    damaged.push_back(0xFF);
    damaged.push_back(0xD9);
    struct Case {
        std::string name;
        Bytes file;
        JpegLimits limits;
        DecodeBox box;
    };
    std::vector<Case> cases = {
        {"empty", {}, {}, {}},
        {"not a JPEG", {'B', 'M', 0, 0, 0, 0}, {}, {}},
        {"no image", {0xFF, 0xD8, 0xFF, 0xD9}, {}, {}},
        {"arithmetic", testing::EncodeJpeg(testing::ColourBlocks(16, 16), {Colour::Rgb, true, true, 90}), {}, {}},
        {"damaged", damaged, {}, {}},
        {"damaged, scaled", damaged, {}, {40, 30}},
        {"too big", WithSize(small, 9000, 9000), {}, {}},
        {"more pixels than the file codes", WithSize(small, 4000, 4000), {}, {}},
        {"over the pixel limit", baseline, {.max_pixels = 100}, {}},
        {"over the memory limit", progressive, {.max_memory = 16 * 1024}, {}},
        {"too many scans", WithRepeatedLastScan(2000), {}, {}},
    };
    for (const auto& [name, file] : {std::pair{"baseline", &baseline}, std::pair{"progressive", &progressive}}) {
        for (std::size_t size = 1; size < file->size(); size += 97)
            cases.push_back({std::string(name) + " cut at " + std::to_string(size), Prefix(*file, size), {}, {}});
        cases.push_back({std::string(name) + " without its end", Prefix(*file, file->size() - 2), {}, {}});
    }
    for (const Case& c : cases) {
        const std::string whole = ErrorOf(c.file, c.limits, c.box);
        ASSERT_NE(whole, "(decoded)") << c.name;
        for (const std::size_t pixels : kBudgets) {
            const Stepped stepped = DecodeInSteps(c.file, pixels, c.box, c.limits);
            EXPECT_EQ(stepped.error, whole) << c.name << ", budget " << pixels;
            EXPECT_FALSE(stepped.picture) << c.name << ", budget " << pixels;
        }
    }
}

TEST(JpegDecoding, TakeFinishesWhatIsLeft) {
    const Bytes file = testing::EncodeJpeg(testing::PhotoLike(64, 48).Whole(), {Colour::Rgb, true, false, 90});
    JpegDecoding decoding(file);
    EXPECT_FALSE(decoding.Step(1));
    EXPECT_FALSE(decoding.Done());
    EXPECT_TRUE(decoding.Take().pixels.pixels == DecodeJpeg(file).pixels.pixels);
}

// Mean absolute difference of each colour channel.
std::array<double, 3> MeanDifference(const Pixmap& a, const Pixmap& b) {
    std::array<double, 3> sum{};
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const Pixel p = a.pixels[i];
        const Pixel q = b.pixels[i];
        sum[0] += std::abs(RedOf(p) - RedOf(q));
        sum[1] += std::abs(GreenOf(p) - GreenOf(q));
        sum[2] += std::abs(BlueOf(p) - BlueOf(q));
    }
    for (double& s : sum) s /= static_cast<double>(a.pixels.size());
    return sum;
}

TEST(JpegDecoder, AScaledDecodeStretchedToTheScreenLooksLikeTheFullDecode) {
    // The backdrop is always drawn stretched to the screen, so decoding it
    // near the screen's size must not change what the screen shows.
    const struct {
        int width, height;
        bool progressive;
        int eighths;  // the scale the box gives
    } cases[] = {
        {4000, 3000, false, 4},
        {3000, 2000, true, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Bytes file =
            testing::EncodeJpeg(testing::PhotoLike(c.width, c.height).Whole(), {Colour::Rgb, c.progressive, false, 90});
        const auto full = std::make_shared<const Picture>(DecodeJpeg(file));
        const auto scaled = std::make_shared<const Picture>(DecodeJpeg(file, {1920, 1080}));
        ASSERT_EQ(scaled->pixels.width, (c.width * c.eighths + 7) / 8);
        ASSERT_EQ(scaled->pixels.height, (c.height * c.eighths + 7) / 8);
        const ScaledImage from_full = ScalePicture(full, 1920, 1080, false);
        const ScaledImage from_scaled = ScalePicture(scaled, 1920, 1080, false);
        const auto difference = MeanDifference(*from_full.pixels, *from_scaled.pixels);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_LT(difference[static_cast<std::size_t>(channel)], 1.0) << "channel " << channel;
    }
}

}  // namespace
}  // namespace zelvato
