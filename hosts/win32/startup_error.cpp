#include "hosts/win32/startup_error.h"

#include <windows.h>

#include <cstdio>

#include "hosts/win32/wide_text.h"

namespace zelvato::win32 {

StartupError::StartupError(std::string class_name, const std::string& message)
    : std::runtime_error(message), class_name_(std::move(class_name)), address_(__builtin_return_address(0)) {}

StartupError NotAnInteger(const std::string& text) {
    return StartupError("EConvertError", "'" + text + "' は整数ではありません");
}

StartupError NoParentWindow(const std::string& control_name) {
    return StartupError("EInvalidOperation", "コントロール '" + control_name + "' は親ウィンドウを持っていません");
}

StartupError SystemError(unsigned long code) {
    return StartupError("EOSError", "システムエラー。コード：" + std::to_string(code) + ".\r\n" + SystemErrorMessage(code));
}

std::string SystemErrorMessage(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n > 0 && buffer != nullptr ? std::wstring(buffer, n) : std::wstring();
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() <= L' ' || text.back() == L'.')) text.pop_back();
    return Narrow(text);
}

namespace {

std::wstring ModuleNameAt(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module)) {
        module = GetModuleHandleW(nullptr);
    }
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    std::wstring name = path;
    const auto slash = name.find_last_of(L"\\/");
    return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::wstring StartupReportText(const StartupError& error) {
    wchar_t address[32];
    std::swprintf(address, std::size(address), L"%p", error.Address());
    std::wstring message = Widen(error.what());
    // The report ends the message with a full stop unless it has one.
    if (message.empty() || message.back() != L'.') message += L'.';
    return L"モジュール '" + ModuleNameAt(error.Address()) + L"' のアドレス " + address + L" で例外 " +
           Widen(error.ClassName()) + L" が発生しました。\r\n" + message;
}

void ReportStartupFailure(const StartupError& error) {
    MessageBoxW(nullptr, StartupReportText(error).c_str(), L"アプリケーション エラー",
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace zelvato::win32
