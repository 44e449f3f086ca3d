// A scene run as zelvato-lab runs it: the repository's own pictures, real
// fonts through FreeType, a virtual clock. For the render tests and the
// benchmarks (native only).
#pragma once

#include <cstdint>
#include <string>

#include "hosts/freetype/freetype_fonts.h"
#include "screensaver/scene_run.h"
#include "tests/support/recording.h"
#include "toolkit/std_file_reader.h"

namespace zelvato::testing {

// The repository's data folder.
inline std::string SourceDataFolder() { return std::string(ZELVATO_SOURCE_DIR) + "/data/ZelvatoData/"; }

// Loading the faces is slow and they never change, so all runs share them.
inline const FreeTypeFonts& RealFonts() {
    static const FreeTypeFonts fonts;
    return fonts;
}

// A shown scene at time 0.
class RealScene {
public:
    RealScene(Screen screen, std::uint32_t seed)
        : run_(HostServices{RealFonts(), files_, errors_, desktop_}, screen, SourceDataFolder()) {
        run_.Show(seed);
    }

    SceneRun& Run() { return run_; }
    TElevatorScrForm& Form() { return run_.Form(); }
    const std::vector<std::string>& Errors() const { return errors_.messages; }

private:
    StdFileReader files_;
    RecordingReporter errors_;
    NullDesktop desktop_;
    SceneRun run_;
};

}  // namespace zelvato::testing
