// The photographs the JPEG load benchmarks read: the made-up landscape of the
// unit tests (tests/support/picture_fixtures.h) at camera sizes, written
// once at quality 90 into a folder of the system's temporary folder and
// reused by later runs.
#pragma once

#include <string>
#include <vector>

namespace zelvato::bench {

struct BenchPhoto {
    int width;
    int height;
    bool progressive;
};

// 1920 x 1080, 8000 x 8000 and 16000 x 16000 sequential (as cameras write
// them), and 8000 x 8000 and 16000 x 16000 progressive (as web tools do).
const std::vector<BenchPhoto>& BenchPhotos();

// The folder the photographs go to when none is given.
std::string DefaultPhotoFolder();

// The photograph's file in `folder`, written first if it is not there yet.
std::string EnsurePhoto(const std::string& folder, const BenchPhoto& photo);

}  // namespace zelvato::bench
