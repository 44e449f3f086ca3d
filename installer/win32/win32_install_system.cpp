#include "installer/win32/win32_install_system.h"

#include <shellapi.h>

#include "hosts/win32/wide_text.h"

namespace zelvato::installer {

using win32::Narrow;
using win32::Widen;

std::string Win32InstallSystem::WindowsDirectory() {
    // 261 characters hold any path the call can report; the buffer starts
    // zeroed so that a failed call yields an empty directory, not garbage.
    wchar_t buffer[261] = {};
    (void)GetWindowsDirectoryW(buffer, 261);
    std::size_t length = 0;
    while (length < 261 && buffer[length] != L'\0') ++length;
    return Narrow(std::wstring_view(buffer, length));
}

bool Win32InstallSystem::IsDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32InstallSystem::IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32InstallSystem::MakeDirectory(const std::string& path) {
    return CreateDirectoryW(Widen(path).c_str(), nullptr) != 0;
}

bool Win32InstallSystem::CopyWholeFile(const std::string& from, const std::string& to, bool fail_if_exists) {
    return CopyFileW(Widen(from).c_str(), Widen(to).c_str(), fail_if_exists ? TRUE : FALSE) != 0;
}

void Win32InstallSystem::OpenWithShell(const std::string& path) {
    // No verb: the file type's default action, whatever the user has made it.
    (void)ShellExecuteW(nullptr, nullptr, Widen(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Win32MessageDialog::ShowMessage(const std::string& text) {
    (void)MessageBoxW(owner_, Widen(text).c_str(), title_.c_str(), MB_OK);
}

}  // namespace zelvato::installer
