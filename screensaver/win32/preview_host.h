// The preview run: the preview form as a child window of the window whose
// handle the command line gives, filling it with the stored still until that
// window is destroyed.
#pragma once

#include <windows.h>

#include <string_view>

namespace zelvato::win32 {

// handle_text: the second command-line argument. Returns the exit code once
// the parent window is gone; throws StartupError when the handle is not a
// number or the child window cannot be made.
int RunPreview(HINSTANCE instance, HWND application, std::string_view handle_text);

}  // namespace zelvato::win32
