// zelvato-lab: runs the scene headless on a virtual clock and prints what it
// did (layout, trace) or renders it to PNG. See README.md for the contracts.
#include <iostream>
#include <string>
#include <vector>

#include "hosts/freetype/freetype_fonts.h"
#include "hosts/headless/lab_args.h"
#include "screensaver/layout_report.h"
#include "screensaver/scene_form.h"

namespace {

using namespace zelvato;

int RunLayout(const LabOptions& options, const FontEngine& fonts) {
    TimerScheduler timers;
    auto form = LoadSceneForm(fonts, timers, *options.screen);
    std::cout << LayoutReport(*form);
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
        std::cerr << "zelvato-lab: '" << options.command << "' is not available in this build\n";
        return 2;
    } catch (const FontNotFound& e) {
        std::cerr << "zelvato-lab: " << e.what() << '\n';
        return 1;
    }
}
