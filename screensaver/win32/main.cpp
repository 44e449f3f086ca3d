// Zelvato.scr: the entry point Windows starts with "/s" to run the screen
// saver full-screen or with "/p <window>" to fill the preview area of the
// display settings. Any other command line (the settings button's "/c", the
// password dialog's "/a", none at all) ends at once: there is nothing to
// configure, and nothing may flash up.
#include <windows.h>

#include <exception>
#include <string>

#include "hosts/win32/app_window.h"
#include "screensaver/win32/preview_host.h"
#include "screensaver/win32/scene_host.h"
#include "hosts/win32/startup_error.h"
#include "hosts/win32/wide_text.h"
#include "screensaver/command_line.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using namespace zelvato;
    const std::vector<std::string> args = SplitCommandLine(win32::Narrow(GetCommandLineW()));
    const RunMode mode = ModeOf(ArgumentAt(args, 1));
    if (mode == RunMode::None) return 0;
    try {
        win32::ApplicationWindow application(instance);
        if (mode == RunMode::FullScreen) return win32::RunFullScreen(instance, application.Handle());
        return win32::RunPreview(instance, application.Handle(), ArgumentAt(args, 2));
    } catch (const win32::StartupError& error) {
        win32::ReportStartupFailure(error);
    } catch (const std::exception& error) {
        win32::ReportStartupFailure(win32::StartupError("Exception", error.what()));
    }
    return 1;
}
