// zelvato-lab: runs the scene headless on a virtual clock and prints what it
// did (layout, trace) or renders it to PNG. See docs/lab.md for the contracts.
#include <iostream>
#include <string>
#include <vector>

#include "hosts/freetype/freetype_fonts.h"
#include "hosts/headless/headless_scene.h"
#include "hosts/headless/lab_args.h"
#include "screensaver/layout_report.h"
#include "screensaver/scene_form.h"
#include "screensaver/trace_report.h"

#ifndef ZELVATO_DEFAULT_DATA_DIR
#define ZELVATO_DEFAULT_DATA_DIR "data"
#endif

namespace {

using namespace zelvato;

void PrintError(const std::string& message) { std::cerr << message << '\n'; }

std::string DataDirOf(const LabOptions& options) { return options.data_dir.value_or(ZELVATO_DEFAULT_DATA_DIR); }

int RunLayout(const LabOptions& options, const FontEngine& fonts) {
    if (options.after_show) {
        HeadlessScene scene(fonts, *options.screen, *options.seed, DataDirOf(options), PrintError);
        std::cout << LayoutReport(scene.Form());
        return 0;
    }
    TimerScheduler timers;
    auto form = LoadSceneForm(fonts, timers, *options.screen);
    std::cout << LayoutReport(*form);
    return 0;
}

int RunTrace(const LabOptions& options, const FontEngine& fonts) {
    HeadlessScene scene(fonts, *options.screen, *options.seed, DataDirOf(options), PrintError);
    std::string out = TraceLine(scene.Form(), 0, 'R') + '\n';
    scene.RunUntil(static_cast<Millis>(*options.seconds) * 1000, [&](Millis t, char kind) {
        out += TraceLine(scene.Form(), t, kind);
        out += '\n';
        if (out.size() > (1u << 20)) {
            std::cout << out;
            out.clear();
        }
    });
    std::cout << out;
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
        if (options.command == "layout") return RunLayout(options, fonts);
        if (options.command == "trace") return RunTrace(options, fonts);
        std::cerr << "zelvato-lab: '" << options.command << "' is not available in this build\n";
        return 2;
    } catch (const FontNotFound& e) {
        std::cerr << "zelvato-lab: " << e.what() << '\n';
        return 1;
    }
}
