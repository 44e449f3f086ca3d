// UTF-8 inside the program, UTF-16 at the W functions.
#pragma once

#include <string>
#include <string_view>

namespace zelvato::installer {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The running executable's full path.
std::wstring ModulePath();

}  // namespace zelvato::installer
