// What the program hands the display backend it runs on: the command line
// and what every scene of the run shares, whatever it is drawn through.
#pragma once

#include <string>

#include "screensaver/linux/loop_rules.h"
#include "screensaver/linux/options.h"
#include "screensaver/scene_run.h"
#include "screensaver/told_failures.h"
#include "toolkit/file_reader.h"
#include "toolkit/font.h"
#include "toolkit/host.h"

namespace zelvato::program {

struct ProgramSetup {
    const Options& options;
    const FontEngine& fonts;
    const FileReader& files;
    ErrorReporter& reporter;
    ToldFailures& told;  // one per process: each file told once, whatever the scenes
    const Clock& clock;
    std::string data_folder;
    // What else the run listens to while its scenes show (--idle); none by
    // default.
    RunWatch* watch = nullptr;

    // The setup of one scene drawn at `pixels_per_inch` with `desktop`
    // around it.
    SceneSetup Scene(DesktopShell& desktop, int pixels_per_inch) const {
        return SceneSetup{HostServices{fonts, files, reporter, desktop}, clock, data_folder, &told, pixels_per_inch,
                          options.seed};
    }
};

}  // namespace zelvato::program
