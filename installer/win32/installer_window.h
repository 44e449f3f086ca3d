// The Win32 window of Form1: a fixed-size top-level window with a label and
// two push buttons, made from the form's design scaled for the screen.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "hosts/win32/window_class.h"
#include "installer/installer_form.h"

namespace zelvato::installer {

class InstallerWindow final : public FormWindow, private win32::WindowHandler {
public:
    InstallerWindow(HINSTANCE instance, FormDesign design);
    ~InstallerWindow() override;
    InstallerWindow(const InstallerWindow&) = delete;
    InstallerWindow& operator=(const InstallerWindow&) = delete;

    // Creates the window and its controls, hidden. False when the system
    // refuses (the program then has nothing to show).
    bool Create();
    void OnClick(std::string_view control, std::function<void()> handler);
    // Centres the window on the screen, shows it and gives the first control
    // in the tab order the focus.
    void Show(int show_command);
    HWND Handle() const { return hwnd_; }
    // True when the message belonged to the window's keyboard navigation.
    bool TranslateNavigation(MSG& msg);

    void SetControlCaption(std::string_view control, const std::string& caption) override;
    void Close() override;

private:
    struct Child {
        const ControlDesign* design = nullptr;
        HWND hwnd = nullptr;
        HFONT font = nullptr;
        int id = 0;
        std::function<void()> on_click;
    };

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) override;
    LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam);
    Child* FindChild(std::string_view name);
    Child* FindChild(int id);
    Child* FindChild(HWND hwnd);
    void FitLabelToText(Child& label);
    void DrawButton(const DRAWITEMSTRUCT& item);
    void Click(Child& child);

    HINSTANCE instance_;
    FormDesign design_;
    HWND hwnd_ = nullptr;
    HBRUSH background_ = nullptr;
    std::vector<Child> children_;
    HWND last_focus_ = nullptr;
};

}  // namespace zelvato::installer
