// What the real scene costs: one elevator tick with its redraw next to a
// forced full redraw, a change of pictures (read, decode and scale a backdrop
// and a figure), and start-up to the first full frame. Real pictures, real
// fonts, the headless host.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

#include "screensaver/scene_form.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/real_scene.h"
#include "tests/support/temp_folder.h"
#include "toolkit/compositor.h"
#include "toolkit/picture_loader.h"
#include "toolkit/std_file_reader.h"

namespace zelvato {
namespace {

const std::string kDataFolder = testing::SourceDataFolder();

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A scene that has run long enough for passengers to be about and the car to
// be moving.
struct RunningScene {
    testing::RealScene scene;
    Compositor compositor;
    RunningScene(int w, int h) : scene(Screen{w, h, 96}, 1) {
        scene.Run().RunUntil(20'000);
        compositor.Compose(scene.Form());
    }
};

void BM_SceneTick(benchmark::State& state) {
    RunningScene run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    TElevatorScrForm& form = run.scene.Form();
    long long area = 0;
    for (auto _ : state) {
        // A tick of a moving car: between stops the scene runs on untimed.
        if (form.ElvDir == 0) {
            state.PauseTiming();
            while (form.ElvDir == 0) {
                run.scene.Run().RunUntil(run.scene.Run().Timers().Now() + 100);
                run.compositor.Compose(form);
            }
            state.ResumeTiming();
        }
        form.ElvTimerTimer();
        for (const Rect& r : run.compositor.Compose(form)) area += static_cast<long long>(r.width) * r.height;
    }
    state.counters["redrawn_px"] = benchmark::Counter(static_cast<double>(area), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SceneTick)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

void BM_SceneFullRedraw(benchmark::State& state) {
    RunningScene run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) run.compositor.ComposeAll(run.scene.Form());
}
BENCHMARK(BM_SceneFullRedraw)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// Two photographs of the given size, written once: the change alternates
// between them so every change reads, decodes and scales anew.
testing::TempFolder PhotoFolder(int w, int h) {
    testing::TempFolder dir("zelvato-bench");
    StdFileReader reader;
    const PicturePtr source = LoadPictureFile(reader, kDataFolder + "tenbo0.jpg");
    for (int n = 0; n < 2; ++n) {
        Pixmap photo(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                photo.At(x, y) = source->pixels.At((x * source->pixels.width / w + n * 7) % source->pixels.width,
                                                   y * source->pixels.height / h);
        testing::WriteFile(dir.Path() / ("photo" + std::to_string(n) + ".jpg"),
                           testing::EncodeJpeg(photo, testing::JpegOptions{}));
    }
    return dir;
}

void BM_ChangeOfPictures(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const testing::TempFolder folder = PhotoFolder(w, h);
    const std::string photos = testing::Utf8(folder.Path());
    RunningScene run(w, h);
    TElevatorScrForm& form = run.scene.Form();
    StdFileReader reader;
    int n = 0;
    for (auto _ : state) {
        form.ImgBillding->SetPicture(LoadPictureFile(reader, photos + "/photo" + std::to_string(n) + ".jpg"));
        form.ImgOkujo->SetPicture(LoadPictureFile(reader, kDataFolder + "Hito" + std::to_string(n) + ".bmp"));
        run.compositor.Compose(form);
        n ^= 1;
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_ChangeOfPictures)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

void BM_StartUp(benchmark::State& state) {
    const Screen screen{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 96};
    for (auto _ : state) {
        testing::RealScene scene(screen, 1);
        Compositor compositor;
        compositor.Compose(scene.Form());
        benchmark::DoNotOptimize(compositor.Frame().pixels.data());
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_StartUp)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// Choosing the density the scene is laid out for: the worst cases try every
// density from the screen's own down to the one that fits (288 to 124 on a
// 1080-line screen; 96 down to 17 on a 160-pixel-wide tile).
void BM_SceneDensity(benchmark::State& state) {
    const Screen screen{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                        static_cast<int>(state.range(2))};
    for (auto _ : state) benchmark::DoNotOptimize(SceneDensity(screen));
}
BENCHMARK(BM_SceneDensity)
    ->Args({1920, 1080, 96})
    ->Args({1920, 1080, 144})
    ->Args({1920, 1080, 288})
    ->Args({1080, 1920, 96})
    ->Args({1170, 2532, 288})
    ->Args({160, 1080, 96})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelvato
