// Loading a backdrop photograph from a file: read, decode with libjpeg's
// scaling to the smallest size that covers the screen, against the full
// decode (box 0 x 0) of the same file. See bench/README.md.
#include <benchmark/benchmark.h>

#include "bench/jpeg_photos.h"
#include "toolkit/picture_loader.h"
#include "toolkit/std_file_reader.h"

namespace zelvato::bench {
namespace {

void LoadJpeg(benchmark::State& state) {
    const BenchPhoto photo{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0};
    const DecodeBox box{static_cast<int>(state.range(3)), static_cast<int>(state.range(4))};
    const std::string path = EnsurePhoto(DefaultPhotoFolder(), photo);
    const StdFileReader reader;
    PicturePtr picture;
    for (auto _ : state) {
        try {
            picture = LoadPictureFile(reader, path, box);
        } catch (const PictureError& e) {
            state.SkipWithError(e.what());
            return;
        }
        benchmark::DoNotOptimize(picture);
        picture.reset();  // as a change of backdrop frees the old one
    }
    picture = LoadPictureFile(reader, path, box);
    state.counters["decoded_w"] = picture->pixels.width;
    state.counters["decoded_h"] = picture->pixels.height;
}

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "progressive", "box_w", "box_h"});
    for (const BenchPhoto& photo : BenchPhotos())
        for (const auto& [bw, bh] : {std::pair{0, 0}, {1920, 1080}, {3840, 2160}})
            b->Args({photo.width, photo.height, photo.progressive ? 1 : 0, bw, bh});
}

BENCHMARK(LoadJpeg)->Apply(Cases)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelvato::bench
