#include "toolkit/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace zelvato {

namespace {

// Filter weights in fixed point; every output pixel's weights sum to kOne.
constexpr int kWeightBits = 14;
constexpr std::int32_t kOne = 1 << kWeightBits;
// The horizontal pass keeps 8 fraction bits: 255 * kOne >> 6 still leaves the
// vertical sum (times kOne) inside 32 bits.
constexpr int kMidShift = 6;
constexpr int kFinalShift = 2 * kWeightBits - kMidShift;

std::size_t Index(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// For every output index along one axis: the run of source indices it reads
// and their weights.
struct Taps {
    std::vector<int> first;
    std::vector<int> begin;  // into weights; one more entry than outputs
    std::vector<std::int32_t> weights;
    int max_count = 1;

    int Count(int i) const { return begin[static_cast<std::size_t>(i) + 1] - begin[static_cast<std::size_t>(i)]; }
    const std::int32_t* WeightsOf(int i) const { return &weights[static_cast<std::size_t>(begin[static_cast<std::size_t>(i)])]; }
};

void AddOutput(Taps& taps, int first, std::vector<double>& w) {
    // Trim zero weights so that the runs stay short, then quantise and give
    // the rounding remainder to the heaviest tap.
    std::size_t lo = 0;
    std::size_t hi = w.size();
    while (hi - lo > 1 && w[lo] <= 0.0) ++lo;
    while (hi - lo > 1 && w[hi - 1] <= 0.0) --hi;
    double total = 0.0;
    for (std::size_t k = lo; k < hi; ++k) total += w[k];
    std::int32_t sum = 0;
    std::size_t heaviest = taps.weights.size();
    for (std::size_t k = lo; k < hi; ++k) {
        const auto q = static_cast<std::int32_t>(std::lround(w[k] / total * kOne));
        if (taps.weights.size() == heaviest || q > taps.weights[heaviest]) heaviest = taps.weights.size();
        taps.weights.push_back(q);
        sum += q;
    }
    taps.weights[heaviest] += kOne - sum;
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

// Separable resampling with a few horizontally resampled source rows kept in
// a ring, so the working memory is a handful of rows, not a second picture.
// Keyed pictures carry a coverage channel (255 for drawn source pixels, 0 for
// the key colour) and their colours are divided by it at the end.
template <bool kKeyed>
void Resample(const Pixmap& src, Pixel key, Pixmap& out) {
    constexpr int kChannels = kKeyed ? 4 : 3;
    const int w = out.width;
    const Taps tx = MakeTaps(src.width, w);
    const Taps ty = MakeTaps(src.height, out.height);
    const int ring = ty.max_count;
    const std::size_t row_len = static_cast<std::size_t>(w) * kChannels;
    std::vector<std::int32_t> rows(row_len * static_cast<std::size_t>(ring));
    std::vector<int> held(static_cast<std::size_t>(ring), -1);
    std::vector<std::int32_t> sum(row_len);

    auto horizontal = [&](int sy, std::int32_t* dst) {
        const Pixel* line = &src.pixels[Index(0, sy, src.width)];
        for (int x = 0; x < w; ++x) {
            const std::int32_t* wt = tx.WeightsOf(x);
            const Pixel* p = line + tx.first[static_cast<std::size_t>(x)];
            std::int32_t r = 0, g = 0, b = 0, a = 0;
            for (int k = 0, n = tx.Count(x); k < n; ++k) {
                const Pixel px = p[k];
                std::int32_t weight = wt[k];
                if constexpr (kKeyed) {
                    if (px == key) continue;
                    a += weight * 255;
                }
                r += weight * RedOf(px);
                g += weight * GreenOf(px);
                b += weight * BlueOf(px);
            }
            std::int32_t* d = dst + static_cast<std::ptrdiff_t>(x) * kChannels;
            constexpr std::int32_t half = 1 << (kMidShift - 1);
            d[0] = (r + half) >> kMidShift;
            d[1] = (g + half) >> kMidShift;
            d[2] = (b + half) >> kMidShift;
            if constexpr (kKeyed) d[3] = (a + half) >> kMidShift;
        }
    };

    for (int y = 0; y < out.height; ++y) {
        std::fill(sum.begin(), sum.end(), 0);
        const std::int32_t* wt = ty.WeightsOf(y);
        for (int k = 0, n = ty.Count(y); k < n; ++k) {
            const int sy = ty.first[static_cast<std::size_t>(y)] + k;
            const auto slot = static_cast<std::size_t>(sy % ring);
            std::int32_t* row = &rows[slot * row_len];
            if (held[slot] != sy) {
                horizontal(sy, row);
                held[slot] = sy;
            }
            const std::int32_t weight = wt[k];
            for (std::size_t i = 0; i < row_len; ++i) sum[i] += weight * row[i];
        }
        Pixel* dst = &out.pixels[Index(0, y, w)];
        for (int x = 0; x < w; ++x) {
            const std::int32_t* s = &sum[static_cast<std::size_t>(x) * kChannels];
            if constexpr (kKeyed) {
                const std::int64_t a = s[3];
                if (a == 0) {
                    dst[x] = src.At(Nearest(x, src.width, w), Nearest(y, src.height, out.height));
                    continue;
                }
                auto channel = [a](std::int64_t c) {
                    return static_cast<std::uint8_t>(std::min<std::int64_t>(255, (c * 255 + a / 2) / a));
                };
                dst[x] = MakePixel(channel(s[0]), channel(s[1]), channel(s[2]));
            } else {
                constexpr std::int32_t half = 1 << (kFinalShift - 1);
                auto channel = [](std::int32_t c) {
                    return static_cast<std::uint8_t>(std::min<std::int32_t>(255, (c + half) >> kFinalShift));
                };
                dst[x] = MakePixel(channel(s[0]), channel(s[1]), channel(s[2]));
            }
        }
    }
}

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
        if (keyed) {
            Resample<true>(src, key, *out);
        } else {
            Resample<false>(src, key, *out);
        }
        scaled.pixels = std::move(out);
    }
    if (keyed) scaled.mask = NearestMask(src, key, width, height);
    return scaled;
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
