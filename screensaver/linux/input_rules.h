// Which input a run reads, by its mode, on every display system: a window
// of its own ends on its quit keys and its close; the screen saver hands
// every key, press and movement to the scene's watch; a run in someone
// else's window or behind everything reads none.
#pragma once

#include <cstdint>

#include "screensaver/linux/options.h"
#include "toolkit/host.h"

namespace zelvato::program {

enum class InputRule {
    Nothing,      // XScreenSaver's or an embedder's window, or the background
    QuitKeys,     // a window of its own: q, Escape and the close button end it
    ScreenSaver,  // full screen: the scene's watch decides
};

constexpr InputRule InputRuleFor(DrawMode mode) {
    switch (mode) {
        case DrawMode::FullScreen:
            return InputRule::ScreenSaver;
        case DrawMode::Window:
            return InputRule::QuitKeys;
        default:
            return InputRule::Nothing;
    }
}

// The desktop a run's scenes act on: only the screen saver hides the cursor
// while it runs; a window, the background or someone else's window leave
// the desktop be.
inline DesktopShell& SceneDesktop(DrawMode mode, DesktopShell& full_screen, DesktopShell& none) {
    return mode == DrawMode::FullScreen ? full_screen : none;
}

// The keys that end a window of its own, as key symbols: X11's and
// xkbcommon's have the same values (q, Q, Escape).
constexpr bool IsQuitKey(std::uint32_t keysym) { return keysym == 0x71 || keysym == 0x51 || keysym == 0xff1b; }

}  // namespace zelvato::program
