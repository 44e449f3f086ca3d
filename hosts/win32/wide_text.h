// UTF-8 inside the program, UTF-16 at the Windows boundary.
#pragma once

#include <string>
#include <string_view>

namespace zelvato::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The full path of the running program, UTF-8, however long it is.
std::string ProgramPath();

}  // namespace zelvato::win32
