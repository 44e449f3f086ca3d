// The Japanese Gothic faces that stand in for "ＭＳ Ｐゴシック", an optional font
// outside Japanese editions of Windows (and missing under Wine), and whether a
// face is installed. The scene and the installer choose from this one list.
#pragma once

#include <windows.h>

#include <span>
#include <string>

namespace zelvato::win32 {

// Every stand-in in order of likeness: the proportional faces first, then
// fixed-pitch ones.
std::span<const wchar_t* const> GothicFaces();
// The proportional ones alone, for captions laid out for a proportional face
// (the font mapper's own pick for the charset may be a fixed-pitch face that
// does not fit them into their buttons).
std::span<const wchar_t* const> ProportionalGothicFaces();

bool FaceInstalled(HDC dc, const std::wstring& face);

}  // namespace zelvato::win32
