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
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) Fail(cinfo, JWRN_BOGUS_PROGRESSION);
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

// The whole file is in memory; libjpeg may read only what the steps so far
// have revealed of it. When that is used up, it suspends (fill_input_buffer
// returns FALSE) and leaves its read position where it was, and the next step
// reveals more behind it. At the real end it behaves as jpeg_mem_src does.
struct SlicedSource {
    jpeg_source_mgr manager;  // first member: libjpeg's pointer to it also points to the whole
    const JOCTET* end;
    const JOCTET* revealed;
    bool ended;  // the fake end marker given

    bool AllRevealed() const { return revealed == end; }
    void Reveal(std::size_t bytes) {
        if (ended) return;
        revealed += std::min(bytes, static_cast<std::size_t>(end - revealed));
        manager.bytes_in_buffer = static_cast<std::size_t>(revealed - manager.next_input_byte);
    }
};

SlicedSource& SourceOf(j_decompress_ptr cinfo) { return *reinterpret_cast<SlicedSource*>(cinfo->src); }

void NoSourceAction(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr cinfo) {
    SlicedSource& source = SourceOf(cinfo);
    if (!source.AllRevealed()) return FALSE;
    // The warning is damage to this decoder (OnMessage), so the fake end
    // marker after it, which lets libjpeg finish, is never read here.
    static const JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source.ended = true;
    source.manager.next_input_byte = kEndOfImage;
    source.manager.bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

// libjpeg may not suspend in a skip. It needs none here: the bytes are in
// memory, so a skip within the file reveals what it passes, and one past
// the end runs into the end as jpeg_mem_src's does.
void SkipInput(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    SlicedSource& source = SourceOf(cinfo);
    jpeg_source_mgr& m = source.manager;
    auto bytes = static_cast<std::size_t>(count);
    if (!source.ended) {
        const auto in_file = static_cast<std::size_t>(source.end - m.next_input_byte);
        if (bytes <= in_file) {
            m.next_input_byte += bytes;
            source.revealed = std::max(source.revealed, m.next_input_byte);
            m.bytes_in_buffer = static_cast<std::size_t>(source.revealed - m.next_input_byte);
            return;
        }
        bytes -= in_file;
        m.next_input_byte = source.end;
        m.bytes_in_buffer = 0;
        source.revealed = source.end;
    }
    while (bytes > m.bytes_in_buffer) {
        bytes -= m.bytes_in_buffer;
        m.bytes_in_buffer = 0;
        FillInput(cinfo);
    }
    m.next_input_byte += bytes;
    m.bytes_in_buffer -= bytes;
}

}  // namespace

struct JpegDecoding::State {
    enum class Phase { Begin, Header, Start, Rows, Finish, Done };

    std::span<const std::uint8_t> file;
    DecodeBox box;
    JpegLimits limits;
    Decompressor d;
    SlicedSource source{};
    Phase phase = Phase::Begin;
    JSAMPARRAY row = nullptr;
    Picture picture;
    int code = 0;  // libjpeg's message number once the file is refused

    bool Done() const { return phase == Phase::Done; }
    int Advance(std::size_t pixels);
};

// Returns 0, or libjpeg's message number when the file is refused. Every
// call arms the jump anew: libjpeg's errors land in the step they happen in.
int JpegDecoding::State::Advance(std::size_t pixels) {
    State& s = *this;
    jpeg_decompress_struct& cinfo = s.d.cinfo;
    if (setjmp(s.d.error.jump) != 0) return s.d.error.code;
    if (s.phase == Phase::Begin) {
        jpeg_create_decompress(&cinfo);
        cinfo.progress = &s.d.progress;
        if (s.file.empty()) return JERR_INPUT_EMPTY;  // as jpeg_mem_src refuses it
        jpeg_source_mgr& m = s.source.manager;
        m.init_source = NoSourceAction;
        m.fill_input_buffer = FillInput;
        m.skip_input_data = SkipInput;
        m.resync_to_restart = jpeg_resync_to_restart;
        m.term_source = NoSourceAction;
        m.next_input_byte = s.file.data();
        s.source.end = s.file.data() + s.file.size();
        s.source.revealed = s.file.data();
        cinfo.src = &m;
        s.phase = Phase::Header;
    }
    s.source.Reveal(JpegDecoding::InputSlice(pixels));
    // libjpeg suspends only when it has read all that is revealed, so with
    // the whole file revealed it never does, and a step never ends the
    // decoding without moving it on.
    const int suspended = s.source.AllRevealed() ? JWRN_JPEG_EOF : 0;

    if (s.phase == Phase::Header) {
        if (jpeg_read_header(&cinfo, TRUE) == JPEG_SUSPENDED) return suspended;

        // libjpeg-turbo can decode these, but arithmetic-coded files are not
        // part of what this program accepts.
        if (cinfo.arith_code) return JERR_ARITH_NOTIMPL;

        const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
        cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
        ChooseScale(cinfo, s.box);
        // The limit is on what this decoder allocates: the decoded picture.
        if (std::uint64_t{cinfo.output_width} * cinfo.output_height > s.limits.max_pixels) return JERR_IMAGE_TOO_BIG;
        // Every block is read whatever the scale, so this is on the full size.
        if (std::uint64_t{cinfo.image_width} * cinfo.image_height > kMaxPixelsPerByte * s.file.size())
            return JWRN_JPEG_EOF;
        // libjpeg checks this when it sets up its whole-picture buffers,
        // before allocating them. Zero would mean no bound to it.
        cinfo.mem->max_memory_to_use = static_cast<long>(std::clamp<std::uint64_t>(
            s.limits.max_memory, 1, static_cast<std::uint64_t>(std::numeric_limits<long>::max())));
        s.phase = Phase::Start;
    }

    if (s.phase == Phase::Start) {
        // Reads every scan of a progressive file before it returns.
        if (!jpeg_start_decompress(&cinfo)) return suspended;
        s.picture.pixels = Pixmap(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
        s.row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                           cinfo.output_width * static_cast<JDIMENSION>(cinfo.output_components), 1);
        s.phase = Phase::Rows;
    }

    if (s.phase == Phase::Rows) {
        std::size_t rows = std::max<std::size_t>(1, pixels / cinfo.output_width);
        for (; rows > 0 && cinfo.output_scanline < cinfo.output_height; --rows) {
            const int y = static_cast<int>(cinfo.output_scanline);
            if (jpeg_read_scanlines(&cinfo, s.row, 1) != 1) return suspended;
            StoreRow(cinfo, s.row[0], &s.picture.pixels.At(0, y));
        }
        if (cinfo.output_scanline < cinfo.output_height) return 0;
        s.phase = Phase::Finish;
    }

    if (s.phase == Phase::Finish) {
        // Reads on to the end marker, so damage after the last row fails too.
        if (!jpeg_finish_decompress(&cinfo)) return suspended;
        s.phase = Phase::Done;
    }
    return 0;
}

JpegDecoding::JpegDecoding(std::span<const std::uint8_t> file, DecodeBox box, const JpegLimits& limits)
    : state_(std::make_unique<State>()) {
    state_->file = file;
    state_->box = box;
    state_->limits = limits;
    state_->picture.format = PictureFormat::Jpeg;
    state_->picture.bits_per_pixel = 24;
}

JpegDecoding::~JpegDecoding() = default;
JpegDecoding::JpegDecoding(JpegDecoding&&) noexcept = default;
JpegDecoding& JpegDecoding::operator=(JpegDecoding&&) noexcept = default;

bool JpegDecoding::Done() const { return state_->Done(); }

bool JpegDecoding::Step(std::size_t pixels) {
    State& s = *state_;
    if (s.Done()) return true;
    if (const int code = s.Advance(pixels); code != 0) {
        s.code = code;
        s.phase = State::Phase::Done;
    }
    // A progressive file's coefficients can take hundreds of MiB: they go
    // as soon as the result is known, not when the caller takes it.
    if (s.Done()) jpeg_destroy_decompress(&s.d.cinfo);
    return s.Done();
}

Picture JpegDecoding::Take() {
    while (!Step(std::numeric_limits<std::size_t>::max())) {
    }
    if (state_->code != 0) throw PictureError("JPEG エラー #" + std::to_string(state_->code));
    return std::move(state_->picture);
}

Picture DecodeJpeg(std::span<const std::uint8_t> file, DecodeBox box, const JpegLimits& limits) {
    return JpegDecoding(file, box, limits).Take();
}

}  // namespace zelvato
