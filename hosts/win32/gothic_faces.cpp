#include "hosts/win32/gothic_faces.h"

namespace zelvato::win32 {

namespace {

constexpr std::size_t kProportional = 11;
constexpr const wchar_t* kFaces[] = {
    L"ＭＳ Ｐゴシック", L"MS PGothic", L"IPAPGothic",   L"IPA Pゴシック", L"VL PGothic", L"Noto Sans CJK JP",
    L"Yu Gothic UI",  L"Meiryo UI",  L"Meiryo",       L"Yu Gothic",     L"MS UI Gothic",
    // Fixed pitch.
    L"ＭＳ ゴシック", L"MS Gothic", L"IPAGothic"};

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

}  // namespace

std::span<const wchar_t* const> GothicFaces() { return kFaces; }

std::span<const wchar_t* const> ProportionalGothicFaces() { return GothicFaces().first(kProportional); }

bool FaceInstalled(HDC dc, const std::wstring& face) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(dc, &query, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace zelvato::win32
