// What drawing costs: a forced full redraw of a screen against the redraw after
// one elevator tick (the car, 134 x 98 at 1080 lines, moved by one step), and
// scaling a photograph to the screen when the backdrop changes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/compositor.h"
#include "toolkit/form.h"
#include "toolkit/picture_scaler.h"

namespace zelvato {
namespace {

// Text cells without a real font: the benchmark measures the compositor.
class BoxFonts final : public FontEngine {
public:
    TextExtent Measure(const TFont& font, std::string_view utf8) const override {
        const int px = font.height < 0 ? -font.height : font.height;
        return TextExtent{static_cast<int>(utf8.size()) * px / 2, px};
    }
    TextMask Render(const TFont& font, std::string_view utf8) const override {
        const TextExtent e = Measure(font, utf8);
        TextMask mask{e.width, e.height, std::vector<std::uint8_t>(static_cast<std::size_t>(e.width * e.height))};
        for (std::size_t i = 0; i < mask.coverage.size(); i += 3) mask.coverage[i] = 200;
        return mask;
    }
};

// A photograph-like picture: smooth gradients with detail everywhere.
PicturePtr Photo(int w, int h, PictureFormat format = PictureFormat::Jpeg) {
    auto picture = std::make_shared<Picture>();
    picture->format = format;
    picture->pixels = Pixmap(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            picture->pixels.At(x, y) = MakePixel(static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h),
                                                 static_cast<std::uint8_t>((x * 7 + y * 13) & 0xFF));
        }
    }
    return picture;
}

// The scene's drawing load at a screen size: backdrop, building, car,
// figure, sprites, lamps and call buttons.
struct Screenful {
    explicit Screenful(int width, int height) : form(fonts) {
        const double s = height / 768.0;
        auto scaled = [s](int v) { return static_cast<int>(std::lround(v * s)); };
        form.SetBounds(0, 0, width, height);
        form.SetColor(colors::Maroon);
        Image(Rect{0, 0, width, height}, Photo(1920, 1080), false);
        const int bw = scaled(620);
        const int bl = (width - bw) / 2;
        const int bt = height - scaled(490);
        Image(Rect{bl, bt, bw, scaled(515)}, Photo(620, 515), false);
        car = Image(Rect{bl + scaled(23), bt + scaled(165), scaled(95), scaled(70)}, Photo(95, 70), false);
        Image(Rect{bl + scaled(25), bt - scaled(100), scaled(100), scaled(100)}, Photo(39, 50, PictureFormat::Bitmap), true)
            ->SetProportional(true);
        for (int i = 0; i < 30; ++i) {
            Image(Rect{bl + scaled(160) + (i % 10) * scaled(25), bt + scaled(60) + (i / 10) * scaled(80), scaled(45), scaled(50)},
                  Photo(18, 50, PictureFormat::Bitmap), true);
        }
        TFont lamp;
        lamp.height = -19;
        lamp.bold = true;
        lamp.color = colors::Red;
        for (int f = 0; f < 6; ++f) {
            TLabel* label = form.Create<TLabel>("lamp");
            label->SetAutoSize(false);
            label->SetBounds(car->Left() + 10 + f * 12, car->Top() + 5, 11, 16);
            label->SetColor(colors::Gray);
            label->SetFont(lamp);
            label->SetCaption(std::to_string(f));
            label->SetEnabled(f % 2 == 0);
        }
        for (int f = 0; f < 10; ++f) {
            TBitBtn* button = form.Create<TBitBtn>("call");
            button->SetBounds(bl + scaled(128), bt + scaled(20) + f * scaled(40), 25, 25);
            button->SetFont(lamp);
            button->SetCaption(f % 2 == 0 ? "U" : "D");
            button->SetEnabled(f % 3 == 0);
        }
        step = scaled(5);
    }

    TImage* Image(const Rect& r, PicturePtr picture, bool transparent) {
        TImage* image = form.Create<TImage>("image");
        image->SetBounds(r.left, r.top, r.width, r.height);
        image->SetStretch(true);
        image->SetTransparent(transparent);
        image->SetPicture(std::move(picture));
        return image;
    }

    BoxFonts fonts;
    Form form;
    TImage* car = nullptr;
    int step = 5;
};

void FullRedraw(benchmark::State& state) {
    Screenful screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Compositor compositor;
    compositor.ComposeAll(screen.form);
    for (auto _ : state) {
        compositor.ComposeAll(screen.form);
        benchmark::DoNotOptimize(compositor.Frame().pixels.data());
    }
}

void TickRedraw(benchmark::State& state) {
    Screenful screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Compositor compositor;
    compositor.ComposeAll(screen.form);
    int direction = 1;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        screen.car->SetTop(screen.car->Top() + direction * screen.step);
        direction = -direction;
        for (const Rect& r : compositor.Compose(screen.form)) pixels += std::int64_t{r.width} * r.height;
        benchmark::DoNotOptimize(compositor.Frame().pixels.data());
    }
    state.counters["redrawn_px"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}

// A new backdrop: the photograph resampled to the screen (the decode is the
// picture loader's and is measured apart).
void ScalePhoto(benchmark::State& state) {
    const PicturePtr photo = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        ScaledImage scaled = ScalePicture(photo, static_cast<int>(state.range(2)), static_cast<int>(state.range(3)), false);
        benchmark::DoNotOptimize(scaled.pixels.get());
    }
}

BENCHMARK(FullRedraw)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(TickRedraw)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(ScalePhoto)
    ->Args({3840, 2160, 1920, 1080})
    ->Args({3840, 2160, 3840, 2160})
    ->Args({1920, 1080, 3840, 2160})
    ->Args({733, 550, 3840, 2160})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelvato
