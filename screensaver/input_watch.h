// The scene form's watch over the user: every key, a press over the backdrop
// or the building, and a mouse movement away from the first position seen end
// the run; the system's request to start a screen saver is answered and
// dropped. Portable: the host feeds it events in the form's client
// coordinates and supplies what "terminate" means.
#pragma once

#include <cstdint>
#include <functional>

#include "screensaver/scene_form.h"
#include "toolkit/host.h"

namespace zelvato {

// The command parameter of the system's request to start the screen saver.
inline constexpr std::uint32_t kScScreenSave = 0xF140;

class SceneInputWatch {
public:
    // terminate: tells the application to end its message loop.
    SceneInputWatch(TElevatorScrForm& form, DesktopShell& shell, std::function<void()> terminate);

    // A key-down event, system keys included (Alt, F10).
    void FormKeyDown();
    // A press of any mouse button at (x, y) in the form's client coordinates;
    // the control under it decides (toolkit/hit_test.h).
    void MouseDown(int x, int y);
    // A movement to (x, y) in the form's client coordinates.
    void MouseMove(int x, int y);
    // The close operation: FormClose, then the application ends. Also what a
    // close request from outside runs.
    void Close();
    // True when the system command was answered here (result 1) and must not
    // be passed on; false for every other command.
    bool WMSysCommand(std::uint32_t command) const;

    // The handlers the scene form wires to its backdrop, its building picture
    // and itself; the coordinates are those of the control that received the
    // event.
    void ImgHaikeiMouseDown();
    void ImgHaikeiMouseMove(int x, int y);
    void FormClose();

    bool Closed() const { return closes_ > 0; }

private:
    TElevatorScrForm& form_;
    DesktopShell& shell_;
    std::function<void()> terminate_;
    int closes_ = 0;
};

}  // namespace zelvato
