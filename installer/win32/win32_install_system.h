// The install procedure's view of Windows, bound to the wide-character
// functions so that folders named in any script work.
#pragma once

#include <windows.h>

#include <string>

#include "installer/install_procedure.h"

namespace zelvato::installer {

class Win32InstallSystem final : public InstallSystem {
public:
    std::string WindowsDirectory() override;
    bool IsDirectory(const std::string& path) override;
    bool IsFile(const std::string& path) override;
    bool MakeDirectory(const std::string& path) override;
    bool CopyWholeFile(const std::string& from, const std::string& to, bool fail_if_exists) override;
    void OpenWithShell(const std::string& path) override;
};

// The plain message box: text, OK, no icon, modal to its owner window.
class Win32MessageDialog final : public MessageDialog {
public:
    explicit Win32MessageDialog(std::wstring title) : title_(std::move(title)) {}
    void SetOwner(HWND owner) { owner_ = owner; }
    void ShowMessage(const std::string& text) override;

private:
    std::wstring title_;
    HWND owner_ = nullptr;
};

}  // namespace zelvato::installer
