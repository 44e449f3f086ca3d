#include "toolkit/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace zelvato {

namespace {

std::size_t Index(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// For every output index along one axis: the run of source indices it reads
// and their weights, which sum to 1.
struct Taps {
    std::vector<int> first;
    std::vector<int> begin;  // into weights; one more entry than outputs
    std::vector<float> weights;
    int max_count = 1;

    int Count(int i) const { return begin[static_cast<std::size_t>(i) + 1] - begin[static_cast<std::size_t>(i)]; }
    const float* WeightsOf(int i) const { return &weights[static_cast<std::size_t>(begin[static_cast<std::size_t>(i)])]; }
};

void AddOutput(Taps& taps, int first, std::vector<double>& w) {
    // Zero weights are trimmed so that the runs stay short.
    std::size_t lo = 0;
    std::size_t hi = w.size();
    while (hi - lo > 1 && w[lo] <= 0.0) ++lo;
    while (hi - lo > 1 && w[hi - 1] <= 0.0) --hi;
    double total = 0.0;
    for (std::size_t k = lo; k < hi; ++k) total += w[k];
    for (std::size_t k = lo; k < hi; ++k) taps.weights.push_back(static_cast<float>(w[k] / total));
    taps.first.push_back(first + static_cast<int>(lo));
    taps.begin.push_back(static_cast<int>(taps.weights.size()));
    taps.max_count = std::max(taps.max_count, static_cast<int>(hi - lo));
}

Taps MakeTaps(int src, int dst) {
    Taps taps;
    taps.begin.push_back(0);
    std::vector<double> w;
    const double scale = static_cast<double>(src) / dst;
    for (int i = 0; i < dst; ++i) {
        w.clear();
        if (src == dst) {
            w.push_back(1.0);
            AddOutput(taps, i, w);
        } else if (dst < src) {
            // Area averaging: the output pixel covers [x0, x1) of the source.
            const double x0 = i * scale;
            const double x1 = (i + 1) * scale;
            const int j0 = static_cast<int>(std::floor(x0));
            const int j1 = std::min(src, static_cast<int>(std::ceil(x1)));
            for (int j = j0; j < j1; ++j) w.push_back(std::min(x1, j + 1.0) - std::max(x0, static_cast<double>(j)));
            AddOutput(taps, j0, w);
        } else {
            // Bilinear between the two nearest source centres.
            const double c = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(src - 1));
            const int j0 = std::min(static_cast<int>(c), src - 1);
            const double f = c - j0;
            w.push_back(1.0 - f);
            if (j0 + 1 < src) w.push_back(f);
            AddOutput(taps, j0, w);
        }
    }
    return taps;
}

int Nearest(int i, int src, int dst) {
    const auto n = (2 * static_cast<std::int64_t>(i) + 1) * src / (2 * static_cast<std::int64_t>(dst));
    return static_cast<int>(std::min<std::int64_t>(n, src - 1));
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

// The horizontal taps with one count for every output (short runs padded with
// zero weights), so the inner loop has a fixed shape.
struct UniformTaps {
    int count = 1;
    std::vector<int> first;
    std::vector<float> weights;  // count per output
};

// Only the outputs [begin, begin + outputs) are kept; the count is that of
// every output, so each one is computed alike whichever of them are kept.
UniformTaps Uniform(const Taps& taps, int src, int begin, int outputs) {
    UniformTaps u;
    u.count = taps.max_count;
    const auto n_out = static_cast<std::size_t>(outputs);
    u.first.resize(n_out);
    u.weights.assign(n_out * static_cast<std::size_t>(u.count), 0.0f);
    for (std::size_t j = 0; j < n_out; ++j) {
        const int i = begin + static_cast<int>(j);
        const auto at = static_cast<std::size_t>(i);
        const int n = taps.Count(i);
        const int first = std::min(taps.first[at], src - u.count);
        u.first[j] = first;
        const float* w = taps.WeightsOf(i);
        for (int k = 0; k < n; ++k) {
            u.weights[j * static_cast<std::size_t>(u.count) + static_cast<std::size_t>(taps.first[at] - first + k)] = w[k];
        }
    }
    return u;
}

// Resamples one plane of a row.
void ResampleRow(const UniformTaps& taps, const float* in, float* out, std::size_t width) {
    const int* first = taps.first.data();
    const float* w = taps.weights.data();
    switch (taps.count) {
        case 1:
            for (std::size_t x = 0; x < width; ++x) out[x] = w[x] * in[first[x]];
            return;
        case 2:
            for (std::size_t x = 0; x < width; ++x) out[x] = w[2 * x] * in[first[x]] + w[2 * x + 1] * in[first[x] + 1];
            return;
        default:
            break;
    }
    const auto n = static_cast<std::size_t>(taps.count);
    for (std::size_t x = 0; x < width; ++x) {
        const float* p = in + first[x];
        const float* wx = w + x * n;
        float acc = 0.0f;
        for (std::size_t k = 0; k < n; ++k) acc += wx[k] * p[k];
        out[x] = acc;
    }
}

// Separable resampling on planes of red, green and blue. Keyed pictures add a
// plane that is 1 for drawn source pixels and 0 for the key colour and carry
// their colours premultiplied by it, so only drawn pixels are mixed; the
// colours are divided by that weight at the end. Source rows are resampled
// horizontally into a ring of a few rows, so the working memory is a handful
// of rows, not a second picture, and the vertical pass mixes whole planes,
// which the compiler turns into vector code. Any region of the scaled picture
// can be made on its own, pixel for pixel as in the whole.
template <bool kKeyed>
class Resampler {
public:
    // `region`: the part of the picture scaled to scaled_width x
    // scaled_height that Run makes.
    Resampler(const Pixmap& src, Pixel key, int scaled_width, int scaled_height, const Rect& region)
        : src_(src),
          key_(key),
          scaled_width_(scaled_width),
          scaled_height_(scaled_height),
          region_(region),
          width_(static_cast<std::size_t>(region.width)),
          tx_(Uniform(MakeTaps(src.width, scaled_width), src.width, region.left, region.width)),
          ty_(MakeTaps(src.height, scaled_height)),
          unpacked_(static_cast<std::size_t>(src.width) * kPlanes),
          rows_(width_ * kPlanes * static_cast<std::size_t>(ty_.max_count)),
          held_(static_cast<std::size_t>(ty_.max_count), -1),
          sum_(width_ * kPlanes) {}

    // Writes the region into `out`, which has the region's size.
    void Run(PixelView out) {
        for (int y = region_.top; y < region_.Bottom(); ++y) {
            const float* wt = ty_.WeightsOf(y);
            const int n = ty_.Count(y);
            const int first = ty_.first[static_cast<std::size_t>(y)];
            // Enlarging reads at most two rows, mixed as they are packed;
            // shrinking sums its rows first.
            const float* r0 = SourceRow(first);
            const float* r1 = n > 1 ? SourceRow(first + 1) : r0;
            float w0 = wt[0];
            float w1 = n > 1 ? wt[1] : 0.0f;
            if (n > 2) {
                r0 = r1 = SumRows(first, n, wt);
                w0 = 1.0f;
                w1 = 0.0f;
            }
            PackRow(r0, w0, r1, w1, y, out.Row(y - region_.top));
        }
    }

private:
    static constexpr std::size_t kPlanes = kKeyed ? 4 : 3;

    std::size_t RowLength() const { return width_ * kPlanes; }

    // Source row `sy` resampled horizontally, computed once while in use.
    const float* SourceRow(int sy) {
        const auto slot = static_cast<std::size_t>(sy % ty_.max_count);
        float* row = &rows_[slot * RowLength()];
        if (held_[slot] != sy) {
            Unpack(sy);
            const auto sw = static_cast<std::size_t>(src_.width);
            for (std::size_t c = 0; c < kPlanes; ++c) ResampleRow(tx_, &unpacked_[c * sw], row + c * width_, width_);
            held_[slot] = sy;
        }
        return row;
    }

    void Unpack(int sy) {
        const Pixel* line = &src_.pixels[Index(0, sy, src_.width)];
        const auto sw = static_cast<std::size_t>(src_.width);
        float* r = unpacked_.data();
        for (std::size_t x = 0; x < sw; ++x) {
            const Pixel px = line[x];
            float drawn = 1.0f;
            if constexpr (kKeyed) {
                drawn = px == key_ ? 0.0f : 1.0f;
                r[3 * sw + x] = drawn;
            }
            r[x] = drawn * static_cast<float>(RedOf(px));
            r[sw + x] = drawn * static_cast<float>(GreenOf(px));
            r[2 * sw + x] = drawn * static_cast<float>(BlueOf(px));
        }
    }

    const float* SumRows(int first, int n, const float* wt) {
        float* acc = sum_.data();
        std::fill(sum_.begin(), sum_.end(), 0.0f);
        for (int k = 0; k < n; ++k) {
            const float* row = SourceRow(first + k);
            const float weight = wt[k];
            for (std::size_t i = 0; i < RowLength(); ++i) acc[i] += weight * row[i];
        }
        return acc;
    }

    void PackRow(const float* r0, float w0, const float* r1, float w1, int y, Pixel* dst) const {
        const std::size_t w = width_;
        auto mix = [&](std::size_t plane, std::size_t x) { return w0 * r0[plane * w + x] + w1 * r1[plane * w + x]; };
        for (std::size_t x = 0; x < w; ++x) {
            if constexpr (kKeyed) {
                const float drawn = mix(3, x);
                if (drawn <= 0.0f) {
                    const int sx = Nearest(region_.left + static_cast<int>(x), src_.width, scaled_width_);
                    dst[x] = src_.At(sx, Nearest(y, src_.height, scaled_height_));
                    continue;
                }
                dst[x] = MakePixel(ToByte(mix(0, x) / drawn), ToByte(mix(1, x) / drawn), ToByte(mix(2, x) / drawn));
            } else {
                dst[x] = MakePixel(ToByte(mix(0, x)), ToByte(mix(1, x)), ToByte(mix(2, x)));
            }
        }
    }

    const Pixmap& src_;
    Pixel key_;
    int scaled_width_;
    int scaled_height_;
    Rect region_;
    std::size_t width_;  // of the region
    UniformTaps tx_;
    Taps ty_;
    std::vector<float> unpacked_;  // the source row, one plane after another
    std::vector<float> rows_;      // ring of horizontally resampled rows
    std::vector<int> held_;        // which source row each ring slot holds
    std::vector<float> sum_;
};

std::vector<std::uint8_t> NearestMask(const Pixmap& src, Pixel key, int width, int height) {
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = Nearest(x, src.width, width);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const Pixel* line = &src.pixels[Index(0, Nearest(y, src.height, height), src.width)];
        std::uint8_t* m = &mask[Index(0, y, width)];
        for (int x = 0; x < width; ++x) m[x] = line[columns[static_cast<std::size_t>(x)]] != key ? 1 : 0;
    }
    return mask;
}

}  // namespace

Rect FitProportional(int w, int h, int cw, int ch) {
    if (w <= 0 || h <= 0) return Rect{0, 0, cw, ch};
    const double a = static_cast<double>(w) / h;
    int dw = 0;
    int dh = 0;
    if (w > h) {
        dw = cw;
        dh = static_cast<int>(std::trunc(cw / a));
        if (dh > ch) {
            dh = ch;
            dw = static_cast<int>(std::trunc(a * ch));
        }
    } else {
        dh = ch;
        dw = static_cast<int>(std::trunc(a * ch));
        if (dw > cw) {
            dw = cw;
            dh = static_cast<int>(std::trunc(cw / a));
        }
    }
    return Rect{0, 0, dw, dh};
}

Rect PictureArea(const TImage& image) {
    const PicturePtr& picture = image.Picture();
    if (!picture) return Rect{};
    const Pixmap& p = picture->pixels;
    if (!image.Stretch()) return Rect{0, 0, p.width, p.height};
    if (image.Proportional()) return FitProportional(p.width, p.height, image.Width(), image.Height());
    return Rect{0, 0, image.Width(), image.Height()};
}

Pixel TransparentColor(const Picture& picture) {
    if (picture.bits_per_pixel == 1 || picture.pixels.Empty()) return colors::White;
    return picture.pixels.At(0, picture.pixels.height - 1);
}

bool IsKeyed(const Picture& picture, bool transparent) {
    return transparent && picture.format == PictureFormat::Bitmap;
}

ScaledImage ScalePicture(const PicturePtr& picture, int width, int height, bool keyed) {
    ScaledImage scaled;
    const Pixmap& src = picture->pixels;
    if (src.Empty() || width <= 0 || height <= 0) return scaled;
    const Pixel key = TransparentColor(*picture);
    if (width == src.width && height == src.height) {
        scaled.pixels = std::shared_ptr<const Pixmap>(picture, &picture->pixels);
    } else {
        auto out = std::make_shared<Pixmap>(width, height);
        const Rect all{0, 0, width, height};
        if (keyed) {
            Resampler<true>(src, key, width, height, all).Run(PixelView(*out));
        } else {
            Resampler<false>(src, key, width, height, all).Run(PixelView(*out));
        }
        scaled.pixels = std::move(out);
    }
    if (keyed) scaled.mask = NearestMask(src, key, width, height);
    return scaled;
}

void ScaleRegionInto(const Picture& picture, int width, int height, const Rect& region, PixelView out) {
    const Pixmap& src = picture.pixels;
    if (src.Empty() || region.Empty()) return;
    Resampler<false>(src, TransparentColor(picture), width, height, region).Run(out);
}

const ScaledImage& PictureCache::Get(const PicturePtr& picture, int width, int height, bool keyed) {
    const Key key{picture.get(), width, height, keyed};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(key, Entry{picture, ScalePicture(picture, width, height, keyed)}).first;
    }
    return it->second.image;
}

void PictureCache::Prune(const Form& form) {
    // A picture drawn at its own size is shared with the scaled image, which
    // then holds a second reference of the cache's own.
    std::erase_if(entries_, [](const auto& entry) {
        const Entry& e = entry.second;
        const long own = e.image.pixels.get() == &e.picture->pixels ? 2 : 1;
        return e.picture.use_count() <= own;
    });
    std::size_t images = 0;
    for (const auto& control : form.Controls()) images += control->Kind() == ControlKind::Image ? 1 : 0;
    if (entries_.size() <= images) return;
    std::set<Key> held;
    for (const auto& control : form.Controls()) {
        if (control->Kind() != ControlKind::Image) continue;
        const auto& image = static_cast<const TImage&>(*control);
        if (!image.Picture()) continue;
        const Rect area = PictureArea(image);
        held.insert(Key{image.Picture().get(), area.width, area.height, IsKeyed(*image.Picture(), image.Transparent())});
    }
    std::erase_if(entries_, [&held](const auto& entry) { return held.count(entry.first) == 0; });
}

}  // namespace zelvato
