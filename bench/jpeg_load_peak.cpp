// Peak memory of one photograph load, in a process of its own so that
// nothing else it did shows in its high-water mark. bench/jpeg_load.sh runs
// it for every case and prints the table of bench/README.md.
//
//   zelvato_jpeg_load_peak photos [FOLDER]        writes the photographs, prints their paths
//   zelvato_jpeg_load_peak load FILE BOX_W BOX_H  loads FILE once into the box (0 0: full size)
//
// load prints one line of key=value pairs: the decoded size (or the error),
// the wall-clock time of the load, and the process's peak resident memory
// (VmHWM of /proc/self/status) before and after it, in KiB.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/jpeg_photos.h"
#include "toolkit/picture_loader.h"
#include "toolkit/std_file_reader.h"

namespace {

long PeakKib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

int Load(const std::string& path, zelvato::DecodeBox box) {
    const long before = PeakKib();
    const zelvato::StdFileReader reader;
    const auto start = std::chrono::steady_clock::now();
    std::string result;
    try {
        const zelvato::PicturePtr picture = zelvato::LoadPictureFile(reader, path, box);
        result = "decoded=" + std::to_string(picture->pixels.width) + "x" + std::to_string(picture->pixels.height);
    } catch (const zelvato::PictureError& e) {
        result = std::string("error=") + e.what();
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%s ms=%.1f hwm_before_kib=%ld hwm_kib=%ld\n", result.c_str(), took.count(), before, PeakKib());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "photos" && argc <= 3) {
        const std::string folder = argc == 3 ? argv[2] : zelvato::bench::DefaultPhotoFolder();
        for (const auto& photo : zelvato::bench::BenchPhotos())
            std::printf("%s\n", zelvato::bench::EnsurePhoto(folder, photo).c_str());
        return 0;
    }
    if (command == "load" && argc == 5) return Load(argv[2], {std::stoi(argv[3]), std::stoi(argv[4])});
    std::fprintf(stderr, "usage: %s photos [FOLDER] | load FILE BOX_W BOX_H\n", argv[0]);
    return 2;
}
