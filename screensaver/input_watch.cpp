#include "screensaver/input_watch.h"

#include "toolkit/hit_test.h"

namespace zelvato {

namespace {

// Where the scene wires its mouse handlers: the form itself, the backdrop and
// the building picture take presses and movements; the hidden full notice
// template takes presses only. Every other control has none, so an event that
// reaches it changes nothing.
bool HasMouseDown(const TElevatorScrForm& form, const Control* target) {
    return target == nullptr || target == form.ImgBillding || target == form.ImgHaikei || target == form.LblManin;
}

bool HasMouseMove(const TElevatorScrForm& form, const Control* target) {
    return target == nullptr || target == form.ImgBillding || target == form.ImgHaikei;
}

}  // namespace

SceneInputWatch::SceneInputWatch(TElevatorScrForm& form, DesktopShell& shell, std::function<void()> terminate)
    : form_(form), shell_(shell), terminate_(std::move(terminate)) {}

void SceneInputWatch::FormKeyDown() { Close(); }

void SceneInputWatch::MouseDown(int x, int y) {
    if (HasMouseDown(form_, ControlAt(form_, x, y))) ImgHaikeiMouseDown();
}

void SceneInputWatch::MouseMove(int x, int y) {
    const Control* target = ControlAt(form_, x, y);
    if (!HasMouseMove(form_, target)) return;
    // Movement events report positions relative to the control that got them.
    if (target != nullptr) {
        x -= target->Left();
        y -= target->Top();
    }
    ImgHaikeiMouseMove(x, y);
}

void SceneInputWatch::ImgHaikeiMouseDown() { Close(); }

void SceneInputWatch::ImgHaikeiMouseMove(int x, int y) {
    // The first movement only records where the mouse is: the system reports
    // one when the window appears under a mouse nobody touched.
    if (form_.MouseX0 == -1 && form_.MouseY0 == -1) {
        form_.MouseX0 = x;
        form_.MouseY0 = y;
        return;
    }
    if (x != form_.MouseX0 || y != form_.MouseY0) Close();
}

void SceneInputWatch::Close() {
    FormClose();
    if (terminate_) terminate_();
}

void SceneInputWatch::FormClose() {
    ++closes_;
    shell_.ShowCursor(true);
}

bool SceneInputWatch::WMSysCommand(std::uint32_t command) const {
    // The whole parameter is compared: only the exact request is answered.
    return command == kScScreenSave;
}

}  // namespace zelvato
