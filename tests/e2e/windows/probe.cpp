// zelvato-probe: the Windows side of the end-to-end tests. It starts
// Zelvato.scr the way Windows does, hosts its preview, reads its message
// boxes and sends it messages, and prints what it saw as "key=value" lines
// (UTF-8) for the test driver to check.
//
//   probe run TIMEOUT_MS EXE [ARGS...]            exit code, windows seen
//   probe msgbox TIMEOUT_MS CAPTION EXE [ARGS...] a box of the program: text,
//                                                 icon, owner; OK; exit code
//   probe box TIMEOUT_MS CAPTION [ok]             a box of any program
//   probe preview TIMEOUT_MS EXE SYNC_DIR [SWITCH [framed]]
//                                                 host window for "/p"
//   probe host-window TIMEOUT_MS SYNC_DIR         a preview host that never
//                                                 destroys its window (killed)
//   probe launch-preview TIMEOUT_MS EXE SYNC_DIR  "/p" into that host; exit code
//   probe wait-window TIMEOUT_MS CLASS            a visible top-level window
//   probe send TIMEOUT_MS CLASS MSG WPARAM LPARAM SendMessage, its result
//   probe post CLASS MSG WPARAM LPARAM            PostMessage
//   probe display TIMEOUT_MS CLASS on|off         the power manager's word that
//                                                 the display went on or off
//   probe visible-windows                         how many top-level windows show
//   probe stale-handle                            a handle that names no window
//   probe layout                                  the scene's layout here
//   probe monitors                                the monitors Windows reports
//   probe resources FILE                          the resources of a program file
//
// CAPTION is a keyword (app-error, zelvato): arguments pass through the
// locale of the Unix side, which need not be able to carry Japanese.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/win32/gdi_fonts.h"
#include "hosts/win32/screen_info.h"
#include "hosts/win32/wide_text.h"
#include "screensaver/scene_form.h"

namespace {

using zelvato::win32::Narrow;

void Print(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string Escaped(const std::wstring& text) {
    std::string out;
    for (char c : Narrow(text)) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::wstring TextOf(HWND window) {
    const int n = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(window, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring CaptionFor(const std::wstring& keyword) {
    if (keyword == L"app-error") return L"アプリケーション エラー";
    if (keyword == L"zelvato") return L"Zelvato";
    return keyword;
}

// Processes sent messages (a child window being made sends its parent one)
// while waiting up to `ms`.
void Pump(DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (true) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

struct Child {
    PROCESS_INFORMATION info{};
    bool started = false;
};

Child Launch(const std::vector<std::wstring>& command) {
    std::wstring line;
    for (std::size_t i = 0; i < command.size(); ++i) {
        if (i > 0) line += L' ';
        line += i == 0 ? L"\"" + command[i] + L"\"" : command[i];
    }
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    Child child;
    child.started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                                   &child.info) != FALSE;
    if (!child.started) Print("error=cannot start (" + std::to_string(GetLastError()) + ")");
    return child;
}

bool Exited(const Child& child) { return WaitForSingleObject(child.info.hProcess, 0) == WAIT_OBJECT_0; }

// Waits (pumping) for the child to end; prints its exit code. False on timeout,
// after which the child is ended so that no test leaves it behind.
bool WaitExit(Child& child, DWORD timeout_ms) {
    const ULONGLONG end = GetTickCount64() + timeout_ms;
    while (!Exited(child) && GetTickCount64() < end) Pump(20);
    if (!Exited(child)) {
        Print("exit=timeout");
        TerminateProcess(child.info.hProcess, 99);
        WaitForSingleObject(child.info.hProcess, 5000);
        return false;
    }
    DWORD code = 0;
    GetExitCodeProcess(child.info.hProcess, &code);
    Print("exit=" + std::to_string(code));
    return true;
}

struct WindowsOf {
    DWORD pid;
    std::vector<HWND> all;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    auto* w = reinterpret_cast<WindowsOf*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == w->pid) w->all.push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevelWindowsOf(DWORD pid) {
    WindowsOf w{pid, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&w));
    return w.all;
}

int Run(DWORD timeout_ms, const std::vector<std::wstring>& command) {
    Child child = Launch(command);
    if (!child.started) return 2;
    // Any window that shows up while the program runs, visible or not, is
    // noted: a command line that selects no mode must make none.
    std::vector<HWND> seen;
    int visible = 0;
    const ULONGLONG end = GetTickCount64() + timeout_ms;
    while (!Exited(child) && GetTickCount64() < end) {
        for (HWND w : TopLevelWindowsOf(child.info.dwProcessId)) {
            bool known = false;
            for (HWND s : seen) known = known || s == w;
            if (known) continue;
            seen.push_back(w);
            if (IsWindowVisible(w)) ++visible;
            Print("window=" + Narrow(ClassOf(w)) + " visible=" + (IsWindowVisible(w) ? "1" : "0"));
        }
        Pump(5);
    }
    Print("windows=" + std::to_string(seen.size()));
    Print("visible_windows=" + std::to_string(visible));
    return WaitExit(child, 1000) ? 0 : 3;
}

HWND FindBox(DWORD pid, const std::wstring& caption) {
    HWND found = nullptr;
    HWND w = nullptr;
    while ((w = FindWindowExW(nullptr, w, L"#32770", nullptr)) != nullptr) {
        DWORD owner_pid = 0;
        GetWindowThreadProcessId(w, &owner_pid);
        if ((pid == 0 || owner_pid == pid) && IsWindowVisible(w) && TextOf(w) == caption) found = w;
    }
    return found;
}

std::string RectText(const RECT& r);

// Prints what a message box shows and, if asked, presses its OK button.
void DescribeBox(HWND box, bool press_ok) {
    Print("caption=" + Escaped(TextOf(box)));
    RECT r{};
    GetWindowRect(box, &r);
    Print("box_rect=" + RectText(r));
    HWND owner = GetWindow(box, GW_OWNER);
    Print(std::string("owner=") + (owner == nullptr ? "none" : Narrow(ClassOf(owner))));
    bool icon = false;
    int buttons = 0;
    HWND ok = nullptr;
    for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        const std::wstring cls = ClassOf(c);
        if (lstrcmpiW(cls.c_str(), L"Static") == 0) {
            if ((GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                icon = true;
            } else if (GetDlgCtrlID(c) == 0xFFFF) {
                Print("text=" + Escaped(TextOf(c)));
            }
        } else if (lstrcmpiW(cls.c_str(), L"Button") == 0) {
            ++buttons;
            if (GetDlgCtrlID(c) == IDOK) ok = c;
        }
    }
    Print(std::string("icon=") + (icon ? "1" : "0"));
    Print("buttons=" + std::to_string(buttons));
    if (press_ok) {
        if (ok != nullptr) {
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
        } else {
            PostMessageW(box, WM_CLOSE, 0, 0);
        }
    }
}

int MsgBox(DWORD timeout_ms, const std::wstring& caption, const std::vector<std::wstring>& command) {
    Child child = Launch(command);
    if (!child.started) return 2;
    const ULONGLONG end = GetTickCount64() + timeout_ms;
    HWND box = nullptr;
    while (box == nullptr && !Exited(child) && GetTickCount64() < end) {
        box = FindBox(child.info.dwProcessId, caption);
        if (box == nullptr) Pump(20);
    }
    if (box == nullptr) {
        Print("box=none");
        WaitExit(child, 1000);
        return 1;
    }
    Pump(200);  // the box's controls are complete once it is visible; settle anyway
    int others = 0;
    for (HWND w : TopLevelWindowsOf(child.info.dwProcessId)) {
        if (w != box && IsWindowVisible(w)) ++others;
    }
    Print("other_visible_windows=" + std::to_string(others));
    DescribeBox(box, true);
    return WaitExit(child, timeout_ms) ? 0 : 3;
}

int Box(DWORD timeout_ms, const std::wstring& caption, bool press_ok) {
    const ULONGLONG end = GetTickCount64() + timeout_ms;
    while (GetTickCount64() < end) {
        if (HWND box = FindBox(0, caption)) {
            Pump(200);
            DescribeBox(box, press_ok);
            return 0;
        }
        Pump(20);
    }
    Print("box=none");
    return 1;
}

HWND WaitWindow(DWORD timeout_ms, const std::wstring& cls) {
    const ULONGLONG end = GetTickCount64() + timeout_ms;
    while (GetTickCount64() < end) {
        HWND w = FindWindowW(cls.c_str(), nullptr);
        if (w != nullptr && IsWindowVisible(w)) return w;
        Pump(20);
    }
    return nullptr;
}

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

int WaitWindowCommand(DWORD timeout_ms, const std::wstring& cls) {
    HWND w = WaitWindow(timeout_ms, cls);
    if (w == nullptr) {
        Print("window=none");
        return 1;
    }
    RECT r{};
    GetWindowRect(w, &r);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    Print("hwnd=" + std::to_string(reinterpret_cast<std::intptr_t>(w)));
    Print("rect=" + RectText(r));
    Print("style=" + std::to_string(GetWindowLongW(w, GWL_STYLE)));
    Print("exstyle=" + std::to_string(GetWindowLongW(w, GWL_EXSTYLE)));
    Print(std::string("owner=") + (GetWindow(w, GW_OWNER) == nullptr ? "none" : Narrow(ClassOf(GetWindow(w, GW_OWNER)))));
    return 0;
}

int Send(DWORD timeout_ms, const std::wstring& cls, UINT msg, WPARAM wparam, LPARAM lparam) {
    HWND w = WaitWindow(timeout_ms, cls);
    if (w == nullptr) {
        Print("window=none");
        return 1;
    }
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(w, msg, wparam, lparam, SMTO_NORMAL, timeout_ms, &result)) {
        Print("result=timeout");
        return 1;
    }
    Print("result=" + std::to_string(static_cast<long long>(result)));
    return 0;
}

int Post(const std::wstring& cls, UINT msg, WPARAM wparam, LPARAM lparam) {
    HWND w = FindWindowW(cls.c_str(), nullptr);
    if (w == nullptr) {
        Print("window=none");
        return 1;
    }
    return PostMessageW(w, msg, wparam, lparam) ? 0 : 1;
}

// Sends a window the broadcast the power manager sends when the console
// display goes off or on. Its setting lives in the receiving process, as the
// system puts it there, so it is written into that process's memory.
int Display(DWORD timeout_ms, const std::wstring& cls, bool on) {
    HWND w = WaitWindow(timeout_ms, cls);
    if (w == nullptr) {
        Print("window=none");
        return 1;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    if (process == nullptr) return 1;
    struct {
        POWERBROADCAST_SETTING setting;
        DWORD rest;
    } message{};
    message.setting.PowerSetting = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
    message.setting.DataLength = sizeof(DWORD);
    const DWORD state = on ? 1 : 0;
    std::memcpy(message.setting.Data, &state, sizeof state);
    void* remote = VirtualAllocEx(process, nullptr, sizeof message, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    DWORD_PTR result = 0;
    const bool sent = remote != nullptr && WriteProcessMemory(process, remote, &message, sizeof message, nullptr) &&
                      SendMessageTimeoutW(w, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
                                          reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, timeout_ms, &result);
    if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    Print("result=" + std::string(sent ? std::to_string(static_cast<long long>(result)) : "failed"));
    return sent ? 0 : 1;
}

HWND MakePlainWindow(const wchar_t* cls, int x, int y, int w, int h, DWORD style) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = cls;
    RegisterClassExW(&wc);
    return CreateWindowExW(0, cls, L"zelvato preview host", style, x, y, w, h, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

BOOL CALLBACK CountVisible(HWND window, LPARAM count) {
    if (IsWindowVisible(window)) ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int VisibleWindows() {
    int count = 0;
    EnumWindows(CountVisible, reinterpret_cast<LPARAM>(&count));
    Print("visible_windows=" + std::to_string(count));
    return 0;
}

int StaleHandle() {
    HWND w = MakePlainWindow(L"ZelvatoProbeStale", 0, 0, 10, 10, WS_POPUP);
    const auto value = reinterpret_cast<std::intptr_t>(w);
    DestroyWindow(w);
    Print("handle=" + std::to_string(static_cast<std::int32_t>(value)));
    return IsWindow(w) ? 1 : 0;
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Hosts a preview as the display settings do: a 350 x 262 window whose handle
// goes to "/p". Once the preview shows, SYNC_DIR/ready is written with the
// host's rectangle; the driver looks at the screen and writes SYNC_DIR/go,
// and the host is destroyed.
int Preview(DWORD timeout_ms, const std::wstring& exe, const std::wstring& sync_dir, const std::wstring& option,
            bool framed) {
    // Framed: a caption and a sizing border around the client area, whose
    // outer size the preview takes all the same.
    const DWORD style = (framed ? WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME : WS_POPUP) | WS_VISIBLE | WS_CLIPCHILDREN;
    HWND host = MakePlainWindow(framed ? L"ZelvatoProbeFramedHost" : L"ZelvatoProbePreviewHost", 100, 80, 350, 262,
                                style);
    if (host == nullptr) {
        Print("error=no host window");
        return 2;
    }
    Pump(100);
    const auto handle = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(host));
    Child child = Launch({exe, option, std::to_wstring(handle)});
    if (!child.started) return 2;
    const ULONGLONG end = GetTickCount64() + timeout_ms;
    HWND preview = nullptr;
    while (GetTickCount64() < end && !Exited(child)) {
        preview = GetWindow(host, GW_CHILD);
        if (preview != nullptr && IsWindowVisible(preview)) break;
        preview = nullptr;
        Pump(20);
    }
    if (preview == nullptr) {
        Print("preview=none");
        WaitExit(child, 1000);
        return 1;
    }
    Pump(300);  // let it paint
    RECT host_rect{}, child_rect{};
    GetWindowRect(host, &host_rect);
    GetWindowRect(preview, &child_rect);
    MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&child_rect), 2);
    DWORD child_pid = 0;
    GetWindowThreadProcessId(preview, &child_pid);
    Print("class=" + Narrow(ClassOf(preview)));
    Print("style=" + std::to_string(GetWindowLongW(preview, GWL_STYLE) & ~WS_VISIBLE));
    Print("visible=" + std::string(IsWindowVisible(preview) ? "1" : "0"));
    Print("exstyle=" + std::to_string(GetWindowLongW(preview, GWL_EXSTYLE)));
    Print("child_rect=" + RectText(child_rect));
    Print("host_rect=" + RectText(host_rect));
    RECT client{};
    GetClientRect(host, &client);
    Print("host_client=" + RectText(client));
    Print("same_process=" + std::string(child_pid == child.info.dwProcessId ? "1" : "0"));
    int others = 0;
    for (HWND w : TopLevelWindowsOf(child.info.dwProcessId)) others += IsWindowVisible(w) ? 1 : 0;
    Print("program_visible_top_level=" + std::to_string(others));

    const std::wstring ready = sync_dir + L"\\ready";
    HANDLE f = CreateFileW(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const std::string rect = RectText(host_rect) + "\n";
    DWORD written = 0;
    WriteFile(f, rect.data(), static_cast<DWORD>(rect.size()), &written, nullptr);
    CloseHandle(f);
    while (!FileExists(sync_dir + L"\\go") && GetTickCount64() < end) Pump(20);
    Print(std::string("alive_before_destroy=") + (Exited(child) ? "0" : "1"));
    DestroyWindow(host);
    return WaitExit(child, timeout_ms) ? 0 : 3;
}

void WriteText(const std::wstring& path, const std::string& text) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(f);
}

std::string ReadText(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    char buffer[64] = {};
    DWORD read = 0;
    ReadFile(f, buffer, sizeof(buffer) - 1, &read, nullptr);
    CloseHandle(f);
    return std::string(buffer, read);
}

// A preview host whose process is meant to be killed while the preview runs:
// it writes its window's handle to SYNC_DIR/hwnd and then only keeps the
// window alive.
int HostWindow(DWORD timeout_ms, const std::wstring& sync_dir) {
    HWND host = MakePlainWindow(L"ZelvatoProbeHost", 100, 80, 350, 262, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    if (host == nullptr) return 2;
    WriteText(sync_dir + L"\\hwnd", std::to_string(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(host))));
    Pump(timeout_ms);
    return 0;
}

int LaunchPreview(DWORD timeout_ms, const std::wstring& exe, const std::wstring& sync_dir) {
    const ULONGLONG end = GetTickCount64() + timeout_ms;
    std::string handle;
    while ((handle = ReadText(sync_dir + L"\\hwnd")).empty() && GetTickCount64() < end) Pump(20);
    HWND host = reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::atoi(handle.c_str())));
    Child child = Launch({exe, L"/p", zelvato::win32::Widen(handle)});
    if (!child.started) return 2;
    HWND preview = nullptr;
    while (GetTickCount64() < end && !Exited(child)) {
        preview = FindWindowExW(host, nullptr, L"TPrvForm", nullptr);
        if (preview != nullptr && IsWindowVisible(preview)) break;
        preview = nullptr;
        Pump(20);
    }
    Print(std::string("preview=") + (preview != nullptr ? "shown" : "none"));
    WriteText(sync_dir + L"\\shown", "1");
    return WaitExit(child, static_cast<DWORD>(end > GetTickCount64() ? end - GetTickCount64() : 1)) ? 0 : 3;
}

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM count) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    Print("monitor=" + RectText(info.rcMonitor) +
          ((info.dwFlags & MONITORINFOF_PRIMARY) != 0 ? " primary" : " other"));
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int Monitors() {
    int count = 0;
    EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, reinterpret_cast<LPARAM>(&count));
    Print("monitors=" + std::to_string(count));
    return count > 0 ? 0 : 1;
}

void PrintControl(const zelvato::Control& c) {
    Print("control=" + c.Name() + " " + std::to_string(c.Left()) + " " + std::to_string(c.Top()) + " " +
          std::to_string(c.Width()) + " " + std::to_string(c.Height()));
}

int Layout() {
    zelvato::win32::GdiFonts fonts;
    zelvato::TimerScheduler timers;
    const auto screen = zelvato::win32::QueryPrimaryScreen();
    auto form = zelvato::LoadSceneForm(fonts, timers, {screen.width, screen.height, screen.pixels_per_inch});
    Print("screen=" + std::to_string(screen.width) + "x" + std::to_string(screen.height) + "@" +
          std::to_string(screen.pixels_per_inch));
    const std::vector<const zelvato::Control*> shown{form->ImgBillding, form->ImgHaikei, form->ImgElv,
                                                     form->ImgOkujo,     form->ImgKanban, form->Label2,
                                                     form->ImgHito,      form->LblKyakuCount, form->BitBtn1};
    for (const zelvato::Control* c : shown) {
        PrintControl(*c);
    }
    for (int f = 0; f < zelvato::kFloors; ++f) {
        Print("floor_top=" + std::to_string(f) + " " + std::to_string(form->FloorTop()[f]));
    }
    Print("elv_step=" + std::to_string(form->ElvStep()));
    const std::wstring face = fonts.FaceFor("ＭＳ Ｐゴシック");
    Print("font_face=" + Narrow(face));
    Print(std::string("font_covers_scene_text=") + (fonts.CoversSceneText(face) ? "1" : "0"));
    return 0;
}

std::wstring VersionString(const std::vector<unsigned char>& info, const std::wstring& name) {
    void* value = nullptr;
    UINT size = 0;
    const std::wstring path = L"\\StringFileInfo\\041104B0\\" + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &size) || size == 0) return L"";
    return std::wstring(static_cast<const wchar_t*>(value), size - 1);
}

int Resources(const std::wstring& file) {
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) {
        Print("error=cannot load " + Narrow(file));
        return 1;
    }
    wchar_t name[256] = {};
    LoadStringW(module, 1, name, 256);
    Print("string1=" + Narrow(name));
    Print(std::string("group_icon=") + (FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON) ? "1" : "0"));
    if (HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
        const auto* text = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
        const std::string xml(text, SizeofResource(module, manifest));
        Print(std::string("manifest_per_monitor_v2=") + (xml.find("PerMonitorV2") != std::string::npos ? "1" : "0"));
        Print(std::string("manifest_dpi_aware_pm=") + (xml.find("true/pm") != std::string::npos ? "1" : "0"));
    } else {
        Print("manifest=none");
    }
    FreeLibrary(module);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::vector<unsigned char> info(size);
    if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, info.data())) {
        Print("version=none");
        return 0;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixed_size = 0;
    if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size) && fixed != nullptr) {
        Print("file_version=" + std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
              std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." + std::to_string(HIWORD(fixed->dwFileVersionLS)) +
              "." + std::to_string(LOWORD(fixed->dwFileVersionLS)));
    }
    Print("file_description=" + Narrow(VersionString(info, L"FileDescription")));
    Print("original_filename=" + Narrow(VersionString(info, L"OriginalFilename")));
    Print("product_name=" + Narrow(VersionString(info, L"ProductName")));
    return 0;
}

unsigned long Number(const std::wstring& text) { return std::wcstoul(text.c_str(), nullptr, 0); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> a(argv, argv + argc);
    auto rest = [&](std::size_t from) { return std::vector<std::wstring>(a.begin() + static_cast<long>(from), a.end()); };
    if (a.size() >= 4 && a[1] == L"run") return Run(Number(a[2]), rest(3));
    if (a.size() >= 5 && a[1] == L"msgbox") return MsgBox(Number(a[2]), CaptionFor(a[3]), rest(4));
    if (a.size() >= 4 && a[1] == L"box") return Box(Number(a[2]), CaptionFor(a[3]), a.size() > 4 && a[4] == L"ok");
    if (a.size() >= 5 && a.size() <= 7 && a[1] == L"preview") {
        return Preview(Number(a[2]), a[3], a[4], a.size() > 5 ? a[5] : L"/p", a.size() > 6 && a[6] == L"framed");
    }
    if (a.size() == 4 && a[1] == L"wait-window") return WaitWindowCommand(Number(a[2]), a[3]);
    if (a.size() == 4 && a[1] == L"host-window") return HostWindow(Number(a[2]), a[3]);
    if (a.size() == 5 && a[1] == L"launch-preview") return LaunchPreview(Number(a[2]), a[3], a[4]);
    if (a.size() == 7 && a[1] == L"send") {
        return Send(Number(a[2]), a[3], Number(a[4]), Number(a[5]), static_cast<LPARAM>(Number(a[6])));
    }
    if (a.size() == 6 && a[1] == L"post") {
        return Post(a[2], Number(a[3]), Number(a[4]), static_cast<LPARAM>(Number(a[5])));
    }
    if (a.size() == 5 && a[1] == L"display") return Display(Number(a[2]), a[3], a[4] == L"on");
    if (a.size() == 2 && a[1] == L"stale-handle") return StaleHandle();
    if (a.size() == 2 && a[1] == L"visible-windows") return VisibleWindows();
    if (a.size() == 2 && a[1] == L"layout") return Layout();
    if (a.size() == 2 && a[1] == L"monitors") return Monitors();
    if (a.size() == 3 && a[1] == L"resources") return Resources(a[2]);
    Print("usage: see the top of tests/e2e/windows/probe.cpp");
    return 64;
}
