// zelvato-lab: runs the scene headless on a virtual clock and prints what it
// did (layout, trace) or renders it to PNG. See docs/lab.md for the contracts.
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/freetype/freetype_fonts.h"
#include "hosts/png/png_writer.h"
#include "screensaver/data_set.h"
#include "screensaver/lab/lab_args.h"
#include "screensaver/lab/layout_report.h"
#include "screensaver/lab/trace_report.h"
#include "screensaver/scene_run.h"
#include "screensaver/stderr_reporter.h"
#include "toolkit/compositor.h"
#include "toolkit/paths.h"
#include "toolkit/std_file_reader.h"

#ifndef ZELVATO_DEFAULT_DATA_DIR
#define ZELVATO_DEFAULT_DATA_DIR "data"
#endif

namespace {

using namespace zelvato;

// The services of a headless run: real files, text through FreeType, no desktop.
struct LabHost {
    explicit LabHost(const FontEngine& fonts) : errors("zelvato-lab"), services{fonts, files, errors, desktop} {}
    StdFileReader files;
    StderrReporter errors;
    NullDesktop desktop;
    HostServices services;
};

// A shown scene, seeded from the command line: the lab's clock is virtual.
// The folder named by --data holds ZelvatoData.
std::unique_ptr<SceneRun> ShownScene(const LabOptions& options, const LabHost& host) {
    const std::string dir = NativeFolder(options.data_dir.value_or(ZELVATO_DEFAULT_DATA_DIR));
    auto run = std::make_unique<SceneRun>(host.services, *options.screen, DataFolderIn(dir));
    run->Show(*options.seed);
    return run;
}

int RunLayout(const LabOptions& options, const LabHost& host) {
    if (options.after_show) {
        std::cout << LayoutReport(ShownScene(options, host)->Form());
        return 0;
    }
    TimerScheduler timers;
    auto form = LoadSceneForm(host.services.fonts, timers, *options.screen);
    std::cout << LayoutReport(*form);
    return 0;
}

int RunTrace(const LabOptions& options, const LabHost& host) {
    const auto scene = ShownScene(options, host);
    std::string out = TraceLine(scene->Form(), 0, 'R') + '\n';
    scene->RunUntil(static_cast<Millis>(*options.seconds) * 1000, [&](Millis t, char kind) {
        out += TraceLine(scene->Form(), t, kind);
        out += '\n';
        if (out.size() > (1u << 20)) {
            std::cout << out;
            out.clear();
        }
    });
    std::cout << out;
    return 0;
}

// "out.png" with frame 3 gives "out-0003.png".
std::string FrameFileName(const std::string& out, int frame) {
    const auto dot = out.rfind('.');
    const auto slash = out.rfind('/');
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    char number[16];
    std::snprintf(number, sizeof number, "-%04d", frame);
    return has_extension ? out.substr(0, dot) + number + out.substr(dot) : out + number;
}

int RunRender(const LabOptions& options, const LabHost& host) {
    const auto scene = ShownScene(options, host);
    Compositor compositor;
    Millis t = static_cast<Millis>(*options.seconds) * 1000;
    scene->RunUntil(t);
    compositor.Compose(scene->Form());
    if (!options.frames) {
        WritePng(compositor.Frame(), *options.out);
        return 0;
    }
    for (int frame = 1; frame <= *options.frames; ++frame) {
        if (frame > 1) {
            t += *options.every_ms;
            scene->RunUntil(t);
            compositor.Compose(scene->Form());
        }
        WritePng(compositor.Frame(), FrameFileName(*options.out, frame));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    LabOptions options;
    try {
        options = ParseLabArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const ArgumentError& e) {
        std::cerr << "zelvato-lab: " << e.what() << '\n';
        return 2;
    }
    try {
        FreeTypeFonts fonts;
        const LabHost host(fonts);
        if (options.command == "layout") return RunLayout(options, host);
        if (options.command == "trace") return RunTrace(options, host);
        return RunRender(options, host);
    } catch (const FontNotFound& e) {
        std::cerr << "zelvato-lab: " << e.what() << '\n';
        return 1;
    } catch (const std::runtime_error& e) {  // a PNG that could not be written
        std::cerr << "zelvato-lab: " << e.what() << '\n';
        return 1;
    }
}
