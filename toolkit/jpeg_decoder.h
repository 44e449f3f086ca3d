// JPEG pictures through libjpeg, decoded completely when loaded, in one go or
// a bounded part at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "toolkit/picture.h"

namespace zelvato {

// The most memory libjpeg may take for its own work, in bytes.
//
// A sequential (baseline) file is decoded a row of blocks at a time: libjpeg
// needs memory in proportion to the picture's width only, a few MiB even at
// its widest (65500 pixels), whatever the height and the scale.
//
// A progressive file, or one whose components come in separate scans, is
// different: libjpeg keeps every DCT coefficient of the whole picture until
// the last scan has been read, two bytes per sample of each component at the
// file's full size, whatever scale the output is decoded at. A 16000 x 16000
// photograph with 4:2:0 chroma needs 768 MiB for them, one with full-size
// chroma 1.5 GiB. The bound keeps that in check: it is what the largest
// picture accepted at full size (kMaxPicturePixels) needs in the worst case,
// four full-size components (512 MiB), plus room for the padding of the
// blocks and libjpeg's row buffers. So every file the decoder accepts at full
// size stays accepted, and a scaled decode never costs libjpeg more than a
// full one could. Progressive files up to about 180 Mpixel with 4:2:0 chroma
// (13 400 x 13 400; 13 800 x 13 800 is refused), 90 Mpixel with full-size
// chroma and 68 Mpixel in CMYK load; sequential files of any size libjpeg
// supports do, as long as their decoded picture fits max_pixels.
//
// libjpeg enforces the bound itself (its max_memory_to_use), before it
// allocates the coefficient buffers. With no temporary files to fall back on,
// it refuses such a file with its "backing store not supported" error, and
// that is the number the user sees.
inline constexpr std::uint64_t kMaxJpegMemory = 8 * kMaxPicturePixels + std::uint64_t{32} * 1024 * 1024;

struct JpegLimits {
    // Pixels of the decoded picture, after scaling.
    std::uint64_t max_pixels = kMaxPicturePixels;
    // libjpeg's own working memory, in bytes (see kMaxJpegMemory). At least 1.
    std::uint64_t max_memory = kMaxJpegMemory;
};

// Decodes a whole JPEG file into 24-bit colour (YCbCr, RGB, grayscale, and
// Adobe CMYK/YCCK). Baseline and progressive files are accepted;
// arithmetic-coded ones are refused.
//
// The picture comes out at the smallest size libjpeg can scale to while
// decoding (M/8 of the full size for M = 1..8, each side rounded up) that is
// at least `box` in both dimensions, or at full size when no such size is
// smaller or the box asks for the full size. Scaling changes only how much
// of each block's detail is turned into pixels: every byte of the file is
// still read and checked.
//
// A file libjpeg rejects, or whose data it reports as damaged, throws
// PictureError("JPEG エラー #<n>") with libjpeg's message number n (the code
// of its jerror.h). A decoded picture of more than limits.max_pixels pixels
// is refused with libjpeg's "image too big" number, and a file that would
// need more than limits.max_memory of libjpeg's memory with its "backing
// store not supported" number.
Picture DecodeJpeg(std::span<const std::uint8_t> file, DecodeBox box = {}, const JpegLimits& limits = {});

// DecodeJpeg a step at a time, with the same picture or the same PictureError
// in the end (DecodeJpeg is this, stepped to the end at once). libjpeg reads
// the file as if it arrived in slices: each step lets it read one more slice
// (InputSlice) and turns out a band of at most `pixels` output pixels, whole
// rows and at least one, as far as the file read so far allows. So the scans
// of a progressive file, which libjpeg reads completely before its first
// row, take several steps of their own in a large file, and the rows of any
// file as many steps as it has bands at least. `file` must outlive the
// decoding, which reads it in place.
class JpegDecoding {
public:
    JpegDecoding(std::span<const std::uint8_t> file, DecodeBox box = {}, const JpegLimits& limits = {});
    ~JpegDecoding();
    JpegDecoding(JpegDecoding&&) noexcept;
    JpegDecoding& operator=(JpegDecoding&&) noexcept;

    // Bytes of the file one step with a budget of `pixels` reveals.
    //
    // A photograph codes a pixel in one to three bits, so a band of `pixels`
    // pixels holds pixels/8 to pixels*3/8 bytes of the file: a slice of
    // pixels/8 bytes is then at most the data of one band, and decoding it
    // (into coefficients, for a progressive file) costs about what turning
    // the band out does. The floor keeps small budgets from cutting the file
    // into thousands of steps, each of which costs a call into libjpeg and a
    // restart of the block the slice ends in.
    static constexpr std::size_t InputSlice(std::size_t pixels) {
        constexpr std::size_t kMinSlice = 4 * 1024;
        return pixels / 8 > kMinSlice ? pixels / 8 : kMinSlice;
    }

    // Does the next part of the work; true once the picture or the failure
    // is ready.
    bool Step(std::size_t pixels);
    bool Done() const;
    // Finishes what is left, then gives the picture or throws the
    // PictureError that DecodeJpeg would. Once.
    Picture Take();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zelvato
