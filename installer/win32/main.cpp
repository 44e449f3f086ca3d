// ZelvatoSetUp: one window that copies the screen saver and its pictures into
// the Windows directory.
#include <objbase.h>
#include <windows.h>

#include "installer/installer_form.h"
#include "installer/win32/installer_window.h"
#include "installer/win32/win32_install_system.h"
#include "hosts/win32/wide_text.h"

namespace {

int ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    const int ppi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return ppi > 0 ? ppi : zelvato::installer::kDesignPixelsPerInch;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
    using namespace zelvato::installer;
    using zelvato::win32::Widen;
    // The shell may hand the readme to an extension that needs COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

    const std::string program_path = zelvato::win32::ProgramPath();
    Win32InstallSystem system;
    Win32MessageDialog dialog(Widen(ApplicationTitle(program_path)));
    InstallerWindow window(instance, ScaledForDensity(Form1Design(), ScreenPixelsPerInch()));
    TForm1 form(window, system, dialog);
    if (!window.Create()) return 1;
    dialog.SetOwner(window.Handle());
    window.OnClick("ButtonInst", [&form] { form.ButtonInstClick(); });
    window.OnClick("ButtonCancel", [&form] { form.ButtonCancelClick(); });
    form.FormCreate(program_path);
    window.Show(show_command);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (window.TranslateNavigation(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return static_cast<int>(msg.wParam);
}
