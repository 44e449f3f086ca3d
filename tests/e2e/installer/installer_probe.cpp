// Looks at the installer's windows from outside, as a user's tools would:
// finds them, reads their texts, styles and placement, and presses buttons.
// Output is UTF-8, one "key=value" per line, CR and LF in texts written as
// \r and \n so that a shell script can compare them.
//
//   installer_probe window CLASS TIMEOUT_MS         describe a top-level window and its controls
//   installer_probe click CLASS CAPTION             press a button (posted BM_CLICK)
//   installer_probe message TITLE TIMEOUT_MS PRESS  describe a message box; PRESS=1 presses its button
//   installer_probe gone CLASS TIMEOUT_MS           wait until no such window is left
//   installer_probe find-title TEXT TIMEOUT_MS      a window whose title contains TEXT, with its edit text
//   installer_probe close-title TEXT                ask every window whose title contains TEXT to close
//   installer_probe resources EXE                   the program's manifest level, icon and version strings
//
// Exit status 0 on success, 1 when the window did not appear (or did not go),
// 2 on a usage error.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::string Escaped(const std::wstring& w) {
    std::string out;
    for (char c : Utf8(w)) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

void Print(const std::string& line) {
    const std::string s = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), s.data(), static_cast<DWORD>(s.size()), &written, nullptr);
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

// The text through WM_GETTEXT, which reaches into controls of another process
// (an edit control's text is not its window caption).
std::wstring TextOf(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    text.resize(copied);
    return text;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

struct TopLevelQuery {
    std::wstring class_name;
    std::wstring title;  // exact title, or empty for any
    std::wstring title_part;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM param) {
    auto* q = reinterpret_cast<TopLevelQuery*>(param);
    if (!IsWindowVisible(hwnd)) return TRUE;
    if (!q->class_name.empty() && ClassOf(hwnd) != q->class_name) return TRUE;
    const std::wstring title = TextOf(hwnd);
    if (!q->title.empty() && title != q->title) return TRUE;
    if (!q->title_part.empty() && title.find(q->title_part) == std::wstring::npos) return TRUE;
    q->found.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> FindTopLevel(TopLevelQuery q) {
    EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

HWND WaitFor(const TopLevelQuery& q, DWORD timeout_ms) {
    const ULONGLONG end = GetTickCount64() + timeout_ms;
    for (;;) {
        const std::vector<HWND> found = FindTopLevel(q);
        if (!found.empty()) return found.front();
        if (GetTickCount64() >= end) return nullptr;
        Sleep(100);
    }
}

std::string Rect4(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
           std::to_string(r.bottom - r.top);
}

int DescribeWindow(const std::wstring& class_name, DWORD timeout_ms) {
    HWND hwnd = WaitFor({class_name, L"", L"", {}}, timeout_ms);
    if (hwnd == nullptr) {
        Print("error=no window of class " + Utf8(class_name));
        return 1;
    }
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    Print("title=" + Escaped(TextOf(hwnd)));
    Print("class=" + Utf8(ClassOf(hwnd)));
    Print("caption=" + std::to_string((style & WS_CAPTION) == WS_CAPTION) +
          " sysmenu=" + std::to_string((style & WS_SYSMENU) != 0) +
          " minimizebox=" + std::to_string((style & WS_MINIMIZEBOX) != 0) +
          " maximizebox=" + std::to_string((style & WS_MAXIMIZEBOX) != 0) +
          " thickframe=" + std::to_string((style & WS_THICKFRAME) != 0));
    Print("client=" + std::to_string(client.right) + "x" + std::to_string(client.bottom));
    Print("outer=" + Rect4(outer));
    Print("screen=" + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN)));
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    Print("client_origin=" + std::to_string(origin.x) + "," + std::to_string(origin.y));
    for (HWND c : Children(hwnd)) {
        RECT r{};
        GetWindowRect(c, &r);
        RECT local = r;
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&local), 2);
        const LONG cs = GetWindowLongW(c, GWL_STYLE);
        Print("control class=" + Utf8(ClassOf(c)) + " id=" + std::to_string(GetDlgCtrlID(c)) +
              " rect=" + Rect4(local) + " visible=" + std::to_string((cs & WS_VISIBLE) != 0) +
              " tabstop=" + std::to_string((cs & WS_TABSTOP) != 0) +
              " buttontype=" + std::to_string(cs & BS_TYPEMASK) + " text=" + Escaped(TextOf(c)));
    }
    std::string tab = "tab=";
    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    for (HWND c = first; c != nullptr;) {
        tab += Escaped(TextOf(c)) + ";";
        c = GetNextDlgTabItem(hwnd, c, FALSE);
        if (c == first) break;
    }
    Print(tab);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &gui);
    Print("focus=" + (gui.hwndFocus != nullptr ? Escaped(TextOf(gui.hwndFocus)) : std::string("none")));
    DWORD_PTR defid = 0;
    SendMessageTimeoutW(hwnd, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, 5000, &defid);
    Print("default=" + std::to_string(HIWORD(defid) == DC_HASDEFID ? LOWORD(defid) : 0));
    return 0;
}

int Click(const std::wstring& class_name, const std::wstring& caption) {
    HWND hwnd = WaitFor({class_name, L"", L"", {}}, 10000);
    if (hwnd == nullptr) return 1;
    for (HWND c : Children(hwnd)) {
        if (ClassOf(c) == L"Button" && TextOf(c) == caption) {
            // Posted: the click runs the installer's procedure, which waits
            // in its message box, and this probe must not wait with it.
            PostMessageW(c, BM_CLICK, 0, 0);
            Print("clicked=" + Utf8(caption));
            return 0;
        }
    }
    Print("error=no button " + Utf8(caption));
    return 1;
}

int DescribeMessage(const std::wstring& title, DWORD timeout_ms, bool press) {
    HWND box = WaitFor({L"#32770", title, L"", {}}, timeout_ms);
    if (box == nullptr) {
        Print("error=no message box titled " + Utf8(title));
        return 1;
    }
    Print("title=" + Escaped(TextOf(box)));
    HWND owner = GetWindow(box, GW_OWNER);
    Print("owner_class=" + (owner != nullptr ? Utf8(ClassOf(owner)) : std::string("none")));
    Print("owner_enabled=" + std::to_string(owner != nullptr && IsWindowEnabled(owner)));
    RECT r{};
    GetWindowRect(box, &r);
    Print("outer=" + Rect4(r));
    std::string buttons;
    int icons = 0;
    HWND ok = nullptr;
    for (HWND c : Children(box)) {
        const LONG cs = GetWindowLongW(c, GWL_STYLE);
        if ((cs & WS_VISIBLE) == 0) continue;
        const std::wstring cls = ClassOf(c);
        if (cls == L"Button") {
            buttons += Escaped(TextOf(c)) + ";";
            if (ok == nullptr) ok = c;
        } else if (cls == L"Static") {
            if ((cs & SS_TYPEMASK) == SS_ICON) {
                DWORD_PTR icon = 0;
                SendMessageTimeoutW(c, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon);
                if (icon != 0) ++icons;
            } else if (!TextOf(c).empty()) {
                Print("text=" + Escaped(TextOf(c)));
            }
        }
    }
    Print("buttons=" + buttons);
    Print("icons=" + std::to_string(icons));
    if (press && ok != nullptr) {
        PostMessageW(ok, BM_CLICK, 0, 0);
        Print("pressed=1");
    }
    return 0;
}

int WaitGone(const std::wstring& class_name, DWORD timeout_ms) {
    const ULONGLONG end = GetTickCount64() + timeout_ms;
    while (!FindTopLevel({class_name, L"", L"", {}}).empty()) {
        if (GetTickCount64() >= end) {
            Print("error=still there: " + Utf8(class_name));
            return 1;
        }
        Sleep(100);
    }
    Print("gone=" + Utf8(class_name));
    return 0;
}

int FindTitle(const std::wstring& part, DWORD timeout_ms) {
    HWND hwnd = WaitFor({L"", L"", part, {}}, timeout_ms);
    if (hwnd == nullptr) {
        Print("error=no window titled *" + Utf8(part) + "*");
        return 1;
    }
    Print("title=" + Escaped(TextOf(hwnd)));
    for (HWND c : Children(hwnd)) {
        const std::wstring cls = ClassOf(c);
        if (_wcsicmp(cls.c_str(), L"Edit") == 0) Print("edit=" + Escaped(TextOf(c)));
    }
    return 0;
}

int CloseTitle(const std::wstring& part) {
    const std::vector<HWND> found = FindTopLevel({L"", L"", part, {}});
    for (HWND hwnd : found) PostMessageW(hwnd, WM_CLOSE, 0, 0);
    Print("closed=" + std::to_string(found.size()));
    return 0;
}

std::wstring VersionString(const std::vector<BYTE>& info, const wchar_t* name) {
    struct Translation {
        WORD language;
        WORD codepage;
    };
    Translation* t = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&t), &size) ||
        size < sizeof(Translation))
        return {};
    wchar_t key[128];
    swprintf(key, 128, L"\\StringFileInfo\\%04x%04x\\%ls", t->language, t->codepage, name);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&value), &size) || value == nullptr) return {};
    return value;
}

int DescribeResources(const std::wstring& exe) {
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) {
        Print("error=cannot load " + Utf8(exe));
        return 1;
    }
    std::string level = "none";
    if (HRSRC r = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {  // the process manifest
        const char* text = static_cast<const char*>(LockResource(LoadResource(module, r)));
        const std::string manifest(text, SizeofResource(module, r));
        const std::string key = "requestedExecutionLevel level=\"";
        const std::size_t at = manifest.find(key);
        if (at != std::string::npos) {
            const std::size_t begin = at + key.size();
            level = manifest.substr(begin, manifest.find('"', begin) - begin);
        }
    }
    Print("execution_level=" + level);
    Print("icon=" + std::to_string(FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14)) != nullptr));  // group icon
    FreeLibrary(module);

    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &handle);
    std::vector<BYTE> info(size);
    if (size == 0 || !GetFileVersionInfoW(exe.c_str(), 0, size, info.data())) {
        Print("error=no version information");
        return 1;
    }
    for (const wchar_t* name : {L"ProductName", L"FileVersion", L"OriginalFilename", L"FileDescription"}) {
        Print("version." + Utf8(name) + "=" + Escaped(VersionString(info, name)));
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::wstring> a(argv, argv + argc);
    auto ms = [](const std::wstring& s) { return static_cast<DWORD>(std::wcstoul(s.c_str(), nullptr, 10)); };
    if (argc == 4 && a[1] == L"window") return DescribeWindow(a[2], ms(a[3]));
    if (argc == 4 && a[1] == L"click") return Click(a[2], a[3]);
    if (argc == 5 && a[1] == L"message") return DescribeMessage(a[2], ms(a[3]), a[4] == L"1");
    if (argc == 4 && a[1] == L"gone") return WaitGone(a[2], ms(a[3]));
    if (argc == 4 && a[1] == L"find-title") return FindTitle(a[2], ms(a[3]));
    if (argc == 3 && a[1] == L"close-title") return CloseTitle(a[2]);
    if (argc == 3 && a[1] == L"resources") return DescribeResources(a[2]);
    std::fputs("usage: installer_probe window|click|message|gone|find-title|close-title|resources ...\n", stderr);
    return 2;
}
